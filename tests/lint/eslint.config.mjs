// The page's own script: plain browser script, no modules, written for
// every current browser. The rules are ESLint's recommended ones, which
// catch faults, not style; an empty catch is how the script ignores a
// window or an LMS call that throws.
import js from '@eslint/js';
import globals from 'globals';

export default [
    {
        files: ['page/**/*.js'],
        ...js.configs.recommended,
        languageOptions: {
            ecmaVersion: 2015,
            sourceType: 'script',
            globals: globals.browser,
        },
        rules: {
            ...js.configs.recommended.rules,
            'no-empty': ['error', { allowEmptyCatch: true }],
            'no-unused-vars': ['error', { caughtErrors: 'none' }],
        },
    },
    // The teacher's results page: classic scripts for today's browsers,
    // which node's require() also loads for their unit tests (a script that
    // needs another requires it there, and finds it loaded before it here).
    {
        files: ['results/**/*.js'],
        ...js.configs.recommended,
        languageOptions: {
            ecmaVersion: 2020,
            sourceType: 'script',
            globals: { ...globals.browser, module: 'readonly', require: 'readonly' },
        },
    },
];
