// Locating the page folder and the browsers, and the clock the pages run on.

import { accessSync, constants, existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Far from UTC and without summer time, so a page that printed UTC, or the
// machine's own zone, instead of the browser's local time shows up.
export const TIME_ZONE = 'Asia/Vladivostok';

export const PAGE_NAMES = { one: 1, three: 3, ten: 10 };
// The pages of the example blanks, in the order write_test_pages writes them.
export const EXAMPLE_PAGES = ['example1', 'example2', 'example3'];
export const ALL_PAGES = [...Object.keys(PAGE_NAMES), ...EXAMPLE_PAGES];

export function browserEnv() {
    return { ...process.env, TZ: TIME_ZONE };
}

function die(message) {
    console.error(`browser tests: ${message}`);
    process.exit(2);
}

// The folder comes as the first argument (CTest) or in VOPRONIK_TEST_PAGES.
export function pageFolder() {
    const folder = process.argv[2] ?? process.env.VOPRONIK_TEST_PAGES;
    if (!folder)
        die('give the folder written by write_test_pages as the first argument ' +
            'or in VOPRONIK_TEST_PAGES');
    for (const name of ALL_PAGES)
        if (!existsSync(path.join(folder, `${name}.htm`)))
            die(`${path.join(folder, name + '.htm')} does not exist; run write_test_pages ${folder} examples`);
    return path.resolve(folder);
}

// The results page as the build makes it, with its scripts inline under its
// policy (results/CMakeLists.txt), as CTest names it.
export function builtResultsPage() {
    const page = process.env.VOPRONIK_RESULTS_PAGE;
    if (!page || !existsSync(page))
        die(`set VOPRONIK_RESULTS_PAGE to the results page the build makes (build/results/built/results.html)${
            page ? `: ${page} does not exist` : ''}`);
    return path.resolve(page);
}

function executable(file) {
    try {
        accessSync(file, constants.X_OK);
        return true;
    } catch {
        return false;
    }
}

function onPath(name) {
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        const file = path.join(dir, name);
        if (dir && executable(file))
            return file;
    }
    return null;
}

// A setting names the binary outright; otherwise the usual names on PATH.
export function findProgram(setting, names, hint) {
    const set = process.env[setting];
    if (set) {
        if (!executable(set))
            die(`${setting}=${set} is not an executable file`);
        return set;
    }
    for (const name of names) {
        const found = onPath(name);
        if (found)
            return found;
    }
    die(`none of ${names.join(', ')} is on PATH (set ${setting} to its path; on Debian: ${hint})`);
}

// MiniBrowser is not on PATH: it sits beside WebKitGTK's helper processes.
export function findMiniBrowser() {
    const set = process.env.VOPRONIK_MINIBROWSER;
    if (set) {
        if (!executable(set))
            die(`VOPRONIK_MINIBROWSER=${set} is not an executable file`);
        return set;
    }
    for (const lib of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib', '/usr/libexec']) {
        let entries = [];
        try {
            entries = readdirSync(lib).filter(e => /^webkit2?gtk-[0-9.]+$/.test(e)).sort().reverse();
        } catch {
            continue;
        }
        for (const entry of entries) {
            const file = path.join(lib, entry, 'MiniBrowser');
            if (executable(file))
                return file;
        }
    }
    die('MiniBrowser of WebKitGTK not found (set VOPRONIK_MINIBROWSER; on Debian: apt-get install webkit2gtk-driver)');
}

export function freshDir(prefix) {
    return mkdtempSync(path.join(os.tmpdir(), prefix));
}

export function removeDir(dir) {
    if (dir)
        rmSync(dir, { recursive: true, force: true, maxRetries: 3 });
}
