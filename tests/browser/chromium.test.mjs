// The generated pages in headless Chromium, driven over CDP.

import { freshDir, removeDir, findProgram, pageFolder, browserEnv } from './lib/env.mjs';
import { load } from './lib/deps.mjs';
import { pageSuite } from './lib/pagesuite.mjs';
import { puppeteerSession } from './lib/puppeteersession.mjs';

const pages = pageFolder();
const executablePath = findProgram('VOPRONIK_CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome'],
                                   'apt-get install chromium');
const { default: puppeteer } = await load('puppeteer-core');

// Over CDP Chromium emulates phones, gives its accessibility tree and prints.
const FEATURES = { phones: true, accessibility: true, prints: true };
let browser;
let profile;

pageSuite('chromium', async () => {
    profile = freshDir('vopronik-chromium-');
    // This machine has no network: the flags keep Chromium from trying.
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  `--user-data-dir=${profile}`];
    // Chromium refuses to start as root with its sandbox on.
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    browser = await puppeteer.launch({ executablePath, headless: true, args, env: browserEnv() });
    // The tests read back what the page copied.
    await browser.defaultBrowserContext().overridePermissions('file://', ['clipboard-read', 'clipboard-sanitized-write']);
    return puppeteerSession(browser, FEATURES);
}, async () => {
    await browser?.close();
    removeDir(profile);
}, pages, FEATURES);
