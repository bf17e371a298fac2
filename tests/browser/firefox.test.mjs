// The generated pages in headless Firefox, driven over WebDriver BiDi.

import { freshDir, removeDir, findProgram, pageFolder, browserEnv } from './lib/env.mjs';
import { load } from './lib/deps.mjs';
import { pageSuite } from './lib/pagesuite.mjs';
import { puppeteerSession } from './lib/puppeteersession.mjs';

const pages = pageFolder();
const executablePath = findProgram('VOPRONIK_FIREFOX', ['firefox-esr', 'firefox'], 'apt-get install firefox-esr');
const { default: puppeteer } = await load('puppeteer-core');

// Over BiDi Firefox prints; it neither emulates phones nor gives its
// accessibility tree.
const FEATURES = { prints: true };
let browser;
let profile;

pageSuite('firefox', async () => {
    profile = freshDir('vopronik-firefox-');
    browser = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath,
        headless: true,
        userDataDir: profile,
        // The tests read back what the page copied, with no paste prompt.
        extraPrefsFirefox: { 'dom.events.testing.asyncClipboard': true },
        env: browserEnv(),
    });
    return puppeteerSession(browser);
}, async () => {
    await browser?.close();
    removeDir(profile);
}, pages, FEATURES);
