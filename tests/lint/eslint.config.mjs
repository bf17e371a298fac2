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
];
