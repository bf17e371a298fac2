// A page session over puppeteer-core, for Chromium (CDP) and Firefox (BiDi).

import { RECORD_VIOLATIONS } from './violations.mjs';

const DIALOG_WAIT_MS = 5000;

async function until(condition, ms) {
    const deadline = Date.now() + ms;
    while (!condition() && Date.now() < deadline)
        await new Promise(resolve => setTimeout(resolve, 20));
}

// Chromium over CDP reads its accessibility tree and emulates phones; over
// BiDi (Firefox) neither is there.
export async function puppeteerSession(browser, { accessibility = false, phones = false } = {}) {
    const page = await browser.newPage();
    const ownPages = await browser.pages();
    let errors = [];
    let messages = [];
    let dialogs = [];
    let confirmAnswer = 'accept';
    // Where clicks and scripts go: the page, a frame in it, or a window it
    // opened (see useFrame and useWindow).
    let target = page;
    let popup = null;

    // Listeners are in place before any navigation, so errors raised while a
    // page loads are caught as well as those from clicks.
    function watch(p) {
        p.on('pageerror', error => errors.push(`page error: ${error?.message ?? error}`));
        p.on('console', message => {
            messages.push(`${message.type()}: ${message.text()}`);
            if (message.type() === 'error')
                errors.push(`console error: ${message.text()}`);
        });
        p.on('dialog', async dialog => {
            dialogs.push({ type: dialog.type(), message: dialog.message() });
            if (dialog.type() === 'confirm' && confirmAnswer === 'dismiss')
                await dialog.dismiss();
            else
                await dialog.accept();
        });
    }
    watch(page);
    await page.evaluateOnNewDocument(RECORD_VIOLATIONS);

    // Over CDP, a frame of another site runs in a process of its own, whose
    // uncaught errors reach no listener of the page, and a window opened
    // loads before listeners can be put on it. A session of their own sees
    // both: enabling its runtime replays the errors raised while it loaded.
    let ownSessions = [];
    async function collectErrorsOf(pageTarget) {
        if (browser.protocol !== 'cdp' || !pageTarget)
            return;
        const session = await pageTarget.createCDPSession();
        session.on('Runtime.exceptionThrown', ({ exceptionDetails: d }) =>
            errors.push(`page error: ${d.exception?.description ?? d.text}`));
        await session.send('Runtime.enable');
        ownSessions.push(session);
    }

    async function closePopup() {
        for (const session of ownSessions)
            await session.detach().catch(() => {});
        ownSessions = [];
        await popup?.close().catch(() => {});
        popup = null;
        // Also any window the page opened by itself, as a link into a new
        // window does: one in front would slow the page's timers and hold
        // back its dialogs.
        const strays = (await browser.pages()).filter(p => !ownPages.includes(p));
        for (const stray of strays)
            await stray.close().catch(() => {});
        if (strays.length)
            await page.bringToFront();
    }

    return {
        dialogTypes: true,
        loadErrors: true,
        async load(url) {
            await closePopup();
            target = page;
            errors = [];
            messages = [];
            dialogs = [];
            await page.goto(url, { waitUntil: 'load' });
        },
        evaluate: (fn, ...args) => target.evaluate(fn, ...args),
        evaluateAsync: (fn, ...args) => target.evaluate(fn, ...args),
        runScript: source => target.evaluate(source),
        click: id => target.click(`#${id}`),
        async typeInto(selector, text) {
            await page.click(selector);
            await page.keyboard.type(text);
        },
        clickAt: (x, y) => page.mouse.click(x, y),
        async pickFiles(selector, files) {
            const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: DIALOG_WAIT_MS }),
                                                 page.click(selector)]);
            await chooser.accept(files);
        },
        // Headless Chromium only pastes when CDP names the editing command.
        async pasteKeys() {
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyV', browser.protocol === 'cdp' ? { commands: ['paste'] } : {});
            await page.keyboard.up('Control');
        },
        async reload() {
            errors = [];
            await page.reload({ waitUntil: 'load' });
        },
        downloadsTo: browser.protocol === 'cdp'
            ? folder => page.browserContext().setDownloadBehavior({ policy: 'allow', downloadPath: folder })
            : null,
        moveMouseAway: () => page.mouse.move(0, 0),
        tapAt: phones ? (x, y) => page.touchscreen.tap(x, y) : null,
        viewport: (width, height) => page.setViewport({ width, height }),
        // A phone as Chromium emulates one: a touch screen, three device
        // pixels to the CSS pixel, and the page's viewport declaration obeyed.
        phone: phones ? width => page.setViewport({ width, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true }) : null,
        screenshot: () => page.screenshot(),
        pdf: options => page.pdf(options),
        accessibilityTree: accessibility
            ? () => page.accessibility.snapshot({ interestingOnly: false })
            : null,
        async press(id, answer, dialogCount) {
            confirmAnswer = answer;
            const start = dialogs.length;
            await target.click(`#${id}`);
            await until(() => dialogs.length - start >= dialogCount, DIALOG_WAIT_MS);
            // The script runs to its end between dialogs; a round trip after
            // the last one makes sure it has finished.
            await target.evaluate(() => 0);
            return dialogs.slice(start);
        },
        errors: async () => errors.slice(),
        // The engine's own clipboard, through the Clipboard API of the
        // browser rather than whatever a page put in its place.
        readClipboard: () => target.evaluate(() =>
            Object.getOwnPropertyDescriptor(Navigator.prototype, 'clipboard').get.call(navigator).readText()),
        writeClipboard: text => target.evaluate(t =>
            Object.getOwnPropertyDescriptor(Navigator.prototype, 'clipboard').get.call(navigator).writeText(t), text),
        consoleMessages: async () => messages.slice(),
        violationsBeforeLoad: true,
        async useFrame(id) {
            const frame = await (await page.waitForSelector(`#${id}`)).contentFrame();
            await frame.waitForFunction(() => document.readyState === 'complete');
            target = frame;
            await collectErrorsOf(page.browserContext().targets().find(t => t.type() === 'other' && t.url() === frame.url()));
        },
        async useWindow(buttonId) {
            const opened = new Promise(resolve => page.once('popup', resolve));
            await page.click(`#${buttonId}`);
            popup = await opened;
            watch(popup);
            await popup.waitForFunction(() => location.href !== 'about:blank' && document.readyState === 'complete');
            target = popup;
            await collectErrorsOf(popup.target());
        },
        async useTop() {
            await closePopup();
            target = page;
        },
        // Waits for the window that a link into a new window opens, then
        // closes it: one that came up later, in front, would hold back the
        // dialogs of the cases after it.
        async closeWindowItOpens() {
            const own = ownPages.map(p => p.target());
            const opened = await browser.waitForTarget(t => t.type() === 'page' && !own.includes(t) &&
                                                       t !== popup?.target(), { timeout: 10000 });
            await (await opened.page())?.close().catch(() => {});
            await page.bringToFront();
        },
        evaluateTop: (fn, ...args) => page.evaluate(fn, ...args),
    };
}
