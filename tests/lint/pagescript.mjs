// Checks the script of generated pages as the browser gets it: each page's
// script block, assembled by the writer from its fragments and the lines it
// builds, must parse (node --check). A variants document's script is its
// last element, after the items.
//   node pagescript.mjs PAGE.htm...
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const SCRIPT = /<SCRIPT language=JavaScript>\r\n([\s\S]*?)<\/SCRIPT>|<script>\r\n((?:(?!<script>)[\s\S])*?)<\/script>\r\n<\/body>/;

const pages = process.argv.slice(2);
if (pages.length === 0) {
    console.error('usage: node pagescript.mjs PAGE.htm...');
    process.exit(2);
}
const folder = mkdtempSync(path.join(os.tmpdir(), 'vopronik-pagescript-'));
let failed = false;
try {
    for (const page of pages) {
        const found = SCRIPT.exec(readFileSync(page, 'latin1'));
        const script = found?.[1] ?? found?.[2];
        if (!script) {
            console.error(`${page}: no script block`);
            failed = true;
            continue;
        }
        // A classic script, as the page's is, not a module.
        const file = path.join(folder, `${path.basename(page, '.htm')}.cjs`);
        writeFileSync(file, script);
        const checked = spawnSync(process.execPath, ['--check', file], { encoding: 'utf8' });
        if (checked.status !== 0) {
            console.error(`${page}: the script does not parse\n${checked.stderr}`);
            failed = true;
        } else {
            console.log(`${page}: the script parses`);
        }
    }
} finally {
    rmSync(folder, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
