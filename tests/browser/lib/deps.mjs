// Loads the npm packages the browser tests drive engines with. They live in
// tests/browser/node_modules, put there by `npm ci --prefix tests/browser`;
// without them every engine run stops here with that instruction.

import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const modules = path.resolve(here, '..', 'node_modules');

export async function load(name) {
    if (!existsSync(path.join(modules, name))) {
        console.error(`browser tests: npm package "${name}" is missing from ${modules}.\n` +
                      'Install the pinned packages with: npm ci --prefix tests/browser');
        process.exit(2);
    }
    return import(name);
}
