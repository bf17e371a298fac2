// A page session over puppeteer-core, for Chromium (CDP) and Firefox (BiDi).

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
    let errors = [];
    let dialogs = [];
    let confirmAnswer = 'accept';

    // Listeners are in place before any navigation, so errors raised while a
    // page loads are caught as well as those from clicks.
    page.on('pageerror', error => errors.push(`page error: ${error?.message ?? error}`));
    page.on('console', message => {
        if (message.type() === 'error')
            errors.push(`console error: ${message.text()}`);
    });
    page.on('dialog', async dialog => {
        dialogs.push({ type: dialog.type(), message: dialog.message() });
        if (dialog.type() === 'confirm' && confirmAnswer === 'dismiss')
            await dialog.dismiss();
        else
            await dialog.accept();
    });

    return {
        dialogTypes: true,
        loadErrors: true,
        async load(url) {
            errors = [];
            dialogs = [];
            await page.goto(url, { waitUntil: 'load' });
        },
        evaluate: (fn, ...args) => page.evaluate(fn, ...args),
        evaluateAsync: (fn, ...args) => page.evaluate(fn, ...args),
        runScript: source => page.evaluate(source),
        click: id => page.click(`#${id}`),
        async typeInto(selector, text) {
            await page.click(selector);
            await page.keyboard.type(text);
        },
        clickAt: (x, y) => page.mouse.click(x, y),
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
            await page.click(`#${id}`);
            await until(() => dialogs.length - start >= dialogCount, DIALOG_WAIT_MS);
            // The script runs to its end between dialogs; a round trip after
            // the last one makes sure it has finished.
            await page.evaluate(() => 0);
            return dialogs.slice(start);
        },
        errors: async () => errors.slice(),
    };
}
