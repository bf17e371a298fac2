// The generated pages in WebKitGTK's MiniBrowser, driven by selenium-webdriver
// through WebKitWebDriver. MiniBrowser needs a display: run under xvfb-run -a.

import { execFile, spawn } from 'node:child_process';
import net from 'node:net';

import { browserEnv, findMiniBrowser, findProgram, pageFolder, TIME_ZONE } from './lib/env.mjs';
import { load } from './lib/deps.mjs';
import { pageSuite } from './lib/pagesuite.mjs';
import { RECORD_VIOLATIONS } from './lib/violations.mjs';

const pages = pageFolder();
const driverPath = findProgram('VOPRONIK_WEBKITWEBDRIVER', ['WebKitWebDriver'], 'apt-get install webkit2gtk-driver');
const xclip = findProgram('VOPRONIK_XCLIP', ['xclip'], 'apt-get install xclip');
const miniBrowser = findMiniBrowser();
if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) {
    console.error('browser tests: MiniBrowser needs a display; run this under xvfb-run -a');
    process.exit(2);
}
const { default: webdriver } = await load('selenium-webdriver');
const { Builder, By, Capabilities, error: errors, until, Origin, Key } = webdriver;

const DIALOG_WAIT_MS = 5000;

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

async function waitForDriver(port, child) {
    const deadline = Date.now() + 10000;
    while (Date.now() < deadline) {
        if (child.exitCode !== null)
            throw new Error(`WebKitWebDriver exited with code ${child.exitCode}`);
        try {
            const response = await fetch(`http://127.0.0.1:${port}/status`);
            if (response.ok)
                return;
        } catch {
            // not listening yet
        }
        await new Promise(resolve => setTimeout(resolve, 50));
    }
    throw new Error('WebKitWebDriver did not answer on /status within 10 s');
}

// WebKitWebDriver serves no browser log, and a script injected over
// WebDriver only runs once the page has loaded. So after each load a
// collector goes onto window for errors raised later (clicks, the check);
// an error while loading shows as the checking script not having attached
// to the button, which the suite checks on every page.
const INSTALL_COLLECTOR = `
    window.__pageErrors = [];
    window.addEventListener('error', function (e) {
        window.__pageErrors.push('page error: ' + (e.message || e.error));
    });
    window.addEventListener('unhandledrejection', function (e) {
        window.__pageErrors.push('unhandled rejection: ' + e.reason);
    });`;

// The X display's clipboard, which MiniBrowser copies into.
function readClipboard() {
    return new Promise((resolve, reject) => {
        execFile(xclip, ['-selection', 'clipboard', '-o'], { encoding: 'utf8' }, (error, stdout) =>
            (error ? reject(error) : resolve(stdout)));
    });
}

// xclip stays behind to hold the text until another program takes the
// clipboard; the one started here only hands it over.
function writeClipboard(text) {
    return new Promise((resolve, reject) => {
        const child = spawn(xclip, ['-selection', 'clipboard', '-i'], { stdio: ['pipe', 'ignore', 'ignore'] });
        child.once('error', reject);
        child.once('exit', code => (code === 0 ? resolve() : reject(new Error(`xclip exited with code ${code}`))));
        child.stdin.end(text);
    });
}

// WebKitWebDriver gives no browser log, and MiniBrowser's console never
// reaches its output in an automation session. A window of its own does
// print it, promptly only to a terminal: one from script(1). It stays open
// until ready() says the page has done its work.
async function consoleOf(url, ready) {
    const child = spawn('script', ['-qfec', `exec '${miniBrowser}' --enable-write-console-messages-to-stdout=true '${url}'`, '/dev/null'],
                        { env: browserEnv(), stdio: ['ignore', 'pipe', 'ignore'] });
    let output = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', chunk => {
        output += chunk;
    });
    const exited = new Promise(resolve => child.once('exit', resolve));
    try {
        await ready();
    } finally {
        child.kill();
        await exited;
    }
    return output.split(/\r?\n/).filter(line => line.trim());
}

let driverProcess;
let driver;

async function startSession(port) {
    const capabilities = new Capabilities();
    capabilities.setBrowserName('MiniBrowser');
    capabilities.set('webkitgtk:browserOptions', { binary: miniBrowser, args: ['--automation', `--time-zone=${TIME_ZONE}`] });
    // Dialogs are answered here, one by one; none may be closed behind our back.
    capabilities.set('unhandledPromptBehavior', 'ignore');
    return new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
}

// WebKitGTK draws a page a little apart from one load to the next, and its
// MiniBrowser window stops at about 450 px wide. WebKitWebDriver has no print
// command, so the printed pages are read in Chromium and Firefox only.
pageSuite('webkit', async () => {
    const port = await freePort();
    driverProcess = spawn(driverPath, [`--port=${port}`], { env: { ...browserEnv(), GTK_OVERLAY_SCROLLING: '0' }, stdio: ['ignore', 'ignore', 'inherit'] });
    await waitForDriver(port, driverProcess);
    driver = await startSession(port);

    // On a loaded machine WebKit's web process now and then crashes while
    // navigating, which ends the session. A load is tried once more in a new
    // session; a page that itself crashes WebKit fails the second time too.
    async function navigate(url) {
        try {
            await driver.get(url);
        } catch (e) {
            if (!(e instanceof errors.WebDriverError))
                throw e;
            console.error(`# WebKit lost the session loading ${url} (${e.name}: ${e.message}); one more try in a new session`);
            await driver.quit().catch(() => {});
            driver = await startSession(port);
            await driver.get(url);
        }
    }

    // Where clicks and scripts go besides the top page: a frame of it (by
    // id) or a window it opened (by handle), entered again after a look at
    // the top page.
    let frameId = null;
    let topWindow = null;
    let openedWindow = null;

    async function enterTarget() {
        if (openedWindow)
            await driver.switchTo().window(openedWindow);
        else if (frameId)
            await driver.switchTo().frame(driver.findElement(By.id(frameId)));
    }

    async function leaveTarget() {
        if (openedWindow) {
            await driver.close();
            await driver.switchTo().window(topWindow);
        }
        await driver.switchTo().defaultContent();
        frameId = null;
        openedWindow = null;
    }

    return {
        dialogTypes: false,
        loadErrors: false,
        async load(url) {
            await leaveTarget();
            await navigate(url);
            await driver.executeScript(INSTALL_COLLECTOR);
        },
        async useFrame(id) {
            frameId = id;
            await enterTarget();
            await driver.wait(() => driver.executeScript('return document.readyState === "complete"'), DIALOG_WAIT_MS);
            await driver.executeScript(INSTALL_COLLECTOR);
            await driver.executeScript(RECORD_VIOLATIONS);
        },
        async useWindow(buttonId) {
            topWindow = await driver.getWindowHandle();
            const before = await driver.getAllWindowHandles();
            await driver.findElement(By.id(buttonId)).click();
            await driver.wait(async () => (await driver.getAllWindowHandles()).length > before.length, DIALOG_WAIT_MS,
                              'no window opened');
            openedWindow = (await driver.getAllWindowHandles()).find(handle => !before.includes(handle));
            await enterTarget();
            await driver.wait(() => driver.executeScript(
                'return location.href !== "about:blank" && document.readyState === "complete"'), DIALOG_WAIT_MS);
            await driver.executeScript(INSTALL_COLLECTOR);
        },
        useTop: leaveTarget,
        async evaluateTop(fn, ...args) {
            if (openedWindow)
                await driver.switchTo().window(topWindow);
            else
                await driver.switchTo().defaultContent();
            try {
                return await driver.executeScript(`return (${fn}).apply(null, arguments)`, ...args);
            } finally {
                await enterTarget();
            }
        },
        evaluate: (fn, ...args) => driver.executeScript(`return (${fn}).apply(null, arguments)`, ...args),
        evaluateAsync: (fn, ...args) => driver.executeAsyncScript(
            `var done = arguments[arguments.length - 1];
             Promise.resolve((${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
                 .then(done, function (e) { done({ scriptError: String(e) }); });`, ...args),
        runScript: source => driver.executeScript(source),
        async typeInto(selector, text) {
            await driver.findElement(By.css(selector)).click();
            await driver.actions().sendKeys(text).perform();
        },
        click: async id => driver.findElement(By.id(id)).click(),
        // WebKitWebDriver takes the files of a file input as keys sent to it.
        pickFiles: (selector, files) => driver.findElement(By.css(selector)).sendKeys(files.join('\n')),
        pasteKeys: () => driver.actions().keyDown(Key.CONTROL).sendKeys('v').keyUp(Key.CONTROL).perform(),
        async reload() {
            await driver.navigate().refresh();
            await driver.executeScript(INSTALL_COLLECTOR);
        },
        downloadsTo: null,
        clickAt: (x, y) => driver.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
            .click().perform(),
        moveMouseAway: () => driver.actions().move({ x: 0, y: 0, origin: Origin.VIEWPORT }).perform(),
        tapAt: null,
        phone: null,
        accessibilityTree: null,
        // The window is sized so that the page's own viewport gets the size.
        async viewport(width, height) {
            const window = driver.manage().window();
            await window.setRect({ width, height });
            const inner = await driver.executeScript('return [window.innerWidth, window.innerHeight]');
            if (inner[0] !== width || inner[1] !== height)
                await window.setRect({ width: 2 * width - inner[0], height: 2 * height - inner[1] });
        },
        // GTK animates a radio's mark and repaints after a scroll: the
        // picture is taken once two in a row agree.
        async screenshot() {
            let last = null;
            for (let tries = 0; tries < 20; tries++) {
                const shot = Buffer.from(await driver.takeScreenshot(), 'base64');
                if (last && shot.equals(last))
                    return shot;
                last = shot;
                await new Promise(resolve => setTimeout(resolve, 300));
            }
            return last;
        },
        async press(id, answer, dialogCount) {
            await driver.findElement(By.id(id)).click();
            const seen = [];
            for (let k = 0; k < dialogCount; k++) {
                await driver.wait(until.alertIsPresent(), DIALOG_WAIT_MS,
                                  `dialog ${k + 1} of ${dialogCount} did not open`);
                const dialog = await driver.switchTo().alert();
                seen.push({ type: null, message: await dialog.getText() });
                if (k === 0 && answer === 'dismiss')
                    await dialog.dismiss();
                else
                    await dialog.accept();
            }
            // Any dialog beyond the expected ones is reported, and closed so
            // the session can go on.
            for (;;) {
                try {
                    const extra = await driver.switchTo().alert();
                    seen.push({ type: null, message: await extra.getText() });
                    await extra.dismiss();
                } catch (e) {
                    if (e instanceof errors.NoSuchAlertError)
                        break;
                    throw e;
                }
            }
            return seen;
        },
        readClipboard,
        writeClipboard,
        consoleMessages: null,
        consoleOf,
        violationsBeforeLoad: false,
        errors: () => driver.executeScript(
            'return window.__pageErrors ? window.__pageErrors.slice() : ["the error collector is gone"]'),
    };
}, async () => {
    try {
        await driver?.quit();
    } finally {
        driverProcess?.kill();
    }
}, pages, { noisyPaint: true, clampedNarrowWindow: true });
