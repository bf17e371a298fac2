// What a blank brings runs nowhere: the page's security policy lets only the
// page's own script run. The pages are those write_test_pages makes from
// blanks with markup: hostile.htm, whose title, questions and answers carry
// active content that would set a marker "hacked..." on the top window;
// hostile-unguarded.htm, the same page less its policy, where every piece
// does set its marker, so none of them is a dud in this engine; teacher.htm,
// with the pictures, styles, links and frames that teachers use. Each is
// shown in a frame of the LMS host (lmshost.mjs), as a course shows it, and
// its check and its calls to the LMS still work.
//
// Sessions add to the shape in lmssuite.mjs:
//   consoleMessages() -> [string]: what the engine's console said since the
//   last load, or null where the driver cannot read it (WebKit), which
//   then has consoleOf(url, ready) -> [string]: what its console said for
//   the page at url in a window of its own, open until ready() resolves;
//   violationsBeforeLoad: true where the policy's reports are recorded from
//   the start of each document (see violations.mjs), false where only from
//   its load on.

import { after, it } from 'node:test';
import assert from 'node:assert/strict';

import { startLmsServer } from './lmshost.mjs';
import { readViolations } from './violations.mjs';

const CASE_TIMEOUT = { timeout: 60000 };
const WAIT_MS = 5000;
// How long a blocked piece gets to run anyway, once the page and its frames
// have loaded; every piece of the unguarded page runs well within it.
const SETTLE_MS = 500;
const CONFIRM_TEXT = 'Проверить выполненный тест?';
const RIGHT = ' Правильно ';

// The markers of write_test_pages.cpp, each set by one piece.
const MARKERS = [
    'TitleScript', 'TitleImage', 'Script', 'UpperCase', 'MixedCase', 'BodyOnload', 'Link', 'SvgOnload',
    'SvgScript', 'Object', 'Embed', 'Srcdoc', 'FrameUrl', 'DoubledBracket', 'Slashes', 'EntityLink', 'Math',
    'Form', 'ScriptSource', 'Toggle',
].map(name => `hacked${name}`).sort();
// The pieces that wait for the student's click.
const CLICKED = ['javascriptLink', 'entityLink', 'formSubmit'];
// What an engine's console says when its policy blocks something, or when
// it does not load something.
const BLOCKED = /content.security.policy|refused|blocked|violat|failed to load|not allowed/i;

async function waitUntil(what, condition, ms = WAIT_MS) {
    const deadline = Date.now() + ms;
    while (!(await condition())) {
        if (Date.now() > deadline)
            assert.fail(`${what} within ${ms} ms`);
        await new Promise(resolve => setTimeout(resolve, 50));
    }
}

const settle = () => new Promise(resolve => setTimeout(resolve, SETTLE_MS));

// Runs in the host page.
function readMarkers() {
    return Object.keys(window).filter(name => name.startsWith('hacked')).sort();
}

function readScore() {
    return window.lmsRuntime.cmi.core.score.raw;
}

// Runs in the page: what the teacher's markup became.
function readTeacherMarkup() {
    const loaded = id => {
        const picture = document.getElementById(id);
        return Boolean(picture && picture.complete && picture.naturalWidth === 4);
    };
    const colour = id => getComputedStyle(document.getElementById(id)).color;
    const frameText = id => {
        const frame = document.getElementById(id).contentDocument;
        const inner = frame && frame.getElementById('inner');
        return inner ? inner.textContent : null;
    };
    return {
        pictures: [loaded('dataPicture'), loaded('filePicture')],
        colours: [colour('styled'), colour('styledBlock'), colour('fontColour')],
        frames: [frameText('srcdocFrame'), frameText('fileFrame')],
        link: document.getElementById('teacherLink').href.endsWith('/page/frame.htm'),
        tags: ['b', 'i', 'u', 'sup', 'sub', 'br', 'font'].filter(tag => !document.querySelector(`main ${tag}`)),
        title: document.title,
    };
}

// ctx: as for studentCases in studentsuite.mjs.
export function policyCases(ctx) {
    const s = () => ctx.session();
    let server;

    async function openInLms(page) {
        server ??= await startLmsServer(ctx.pagesDir);
        const run = server.host(page, { where: 'frame', apiAt: 'host' });
        await s().load(run.url);
        await s().useFrame('sco');
        return run;
    }

    async function clickEveryPiece() {
        for (const id of CLICKED)
            await s().click(id);
        await settle();
    }

    // Marks every right answer, by the key in the page's script (read from
    // its text: WebKit's driver runs scripts apart from the page's globals),
    // and checks.
    async function checkAllRight(count) {
        const key = await s().evaluate(() => {
            const script = Array.from(document.scripts).map(e => e.text).find(text => /^var k=\[/m.test(text));
            return script ? JSON.parse(/^var k=(\[.*\])/m.exec(script)[1]) : [];
        });
        assert.equal(key.length, count, 'answer key');
        for (let q = 0; q < count; q++)
            await s().click(`R${q}${key[q]}`);
        const seen = await s().press('anyCheck', 'accept', 2);
        assert.deepEqual(seen.map(d => d.message), [CONFIRM_TEXT, `Правильных ответов: ${count}.`], 'dialogs');
        const results = await s().evaluate(n => Array.from({ length: n }, (_, q) => document.getElementsByName(`rem${q}`)[0].value), count);
        assert.deepEqual(results, Array(count).fill(RIGHT), 'result fields');
    }

    async function scoreReachedTheLms(run) {
        await waitUntil('the runtime holds the score', async () => (await s().evaluateTop(readScore)) === '100');
        await waitUntil('a commit with the score reached the server',
                        () => run.commits.some(commit => commit.cmi.core.score.raw === '100'));
    }

    // The header's link to the site opens elsewhere (where the engine lets
    // a script open a window at all): the test stays in the course's frame.
    // WebKit keeps a page whose successor cannot load, as the site cannot
    // on a machine without network; Chromium and Firefox show an error.
    async function followSiteLink(run) {
        await s().evaluate(() => {
            window.stillHere = true;
            document.querySelector('td a[href]').click();
        });
        await settle();
        assert.deepEqual(await s().evaluate(() => [window.stillHere === true, location.href]), [true, run.pageUrl],
                         'the page in the frame after the site link');
        const finishes = await s().evaluateTop(() => window.lmsCalls.filter(call => call.name === 'LMSFinish').length);
        assert.equal(finishes, 1, 'finishes, the check\'s and any the site link caused');
        if (s().closeWindowItOpens)
            await s().closeWindowItOpens();
    }

    async function violations(page) {
        const reported = await s().evaluateTop(readViolations);
        const since = s().violationsBeforeLoad ? 'its start' : 'its load';
        console.log(`# ${ctx.engine}: policy violations reported for ${page}.htm in the LMS since ${since} (${reported.length}):`);
        for (const violation of reported)
            console.log(`#   ${violation}`);
        return reported;
    }

    // A window of its own is done once the page has reported its start to
    // the LMS; what the blank would do comes before that or never.
    async function consoleMessages(page) {
        let messages;
        let where = 'the LMS';
        if (s().consoleMessages) {
            messages = await s().consoleMessages();
        } else {
            const run = server.host(page, { where: 'frame', apiAt: 'host' });
            messages = await s().consoleOf(run.url, async () => {
                await waitUntil('the page reported to the LMS', () => run.commits.length > 0, 20000);
                await settle();
            });
            where = 'the LMS, in a window of its own';
        }
        console.log(`# ${ctx.engine}: the console said for ${page}.htm in ${where} (${messages.length}):`);
        for (const message of messages)
            console.log(`#   ${message.replace(/\s+/g, ' ').slice(0, 300)}`);
        return messages;
    }

    it('hostile-unguarded.htm, without its policy: every piece of active content runs', CASE_TIMEOUT, async () => {
        await openInLms('hostile-unguarded');
        try {
            await clickEveryPiece();
            await waitUntil('every marker set', async () => (await s().evaluateTop(readMarkers)).length === MARKERS.length);
            assert.deepEqual(await s().evaluateTop(readMarkers), MARKERS, 'markers set');
            assert.ok((await s().evaluate(() => document.baseURI)).endsWith('/elsewhere/'), 'the blank\'s <base> took');
            assert.deepEqual(await violations('hostile-unguarded'), [], 'violations of a page without a policy');
        } finally {
            await s().useTop();
        }
    });

    it('hostile.htm in a frame of an LMS: nothing of the blank runs, the check and the LMS work', CASE_TIMEOUT, async () => {
        const run = await openInLms('hostile');
        try {
            await clickEveryPiece();
            assert.deepEqual(await s().evaluateTop(readMarkers), [], 'markers set by the blank');
            assert.equal(await s().evaluate(() => document.baseURI), run.pageUrl, 'base of the page\'s links');
            await checkAllRight(2);
            await scoreReachedTheLms(run);
            assert.deepEqual(await s().evaluateTop(readMarkers), [], 'markers set by the blank');
            // Recorded only: Firefox gives its policy's reports to no
            // listener of its driver.
            await consoleMessages('hostile');
            // Reports come in every engine, so none reported for teacher.htm
            // below means none happened; the clicked pieces come after loading.
            assert.ok((await violations('hostile')).length >= CLICKED.length, 'violations reported');
            // What the page's own script raised; the engine's reports of what
            // it blocked or could not load are the blank's.
            const unexpected = (await s().errors()).filter(e => !BLOCKED.test(e));
            assert.deepEqual(unexpected, [], 'script errors');
        } finally {
            await s().useTop();
        }
    });

    it('teacher.htm in a frame of an LMS: pictures, styles, links and frames work, the site link leaves the test, the console stays quiet', CASE_TIMEOUT, async () => {
        const run = await openInLms('teacher');
        try {
            assert.deepEqual(await s().evaluate(readTeacherMarkup), {
                pictures: [true, true],
                colours: ['rgb(128, 0, 0)', 'rgb(0, 128, 0)', 'rgb(0, 0, 255)'],
                frames: ['Рамка', 'frame'],
                link: true,
                tags: [],
                title: '<i>Физика</i> 7<sup>Б</sup>',
            });
            await checkAllRight(2);
            await scoreReachedTheLms(run);
            assert.deepEqual(await violations('teacher'), [], 'violations reported');
            const messages = await consoleMessages('teacher');
            assert.deepEqual(messages.filter(m => BLOCKED.test(m)), [], 'the console reported something blocked');
            assert.deepEqual(await s().errors(), [], 'script errors');
            await followSiteLink(run);
        } finally {
            await s().useTop();
        }
    });

    after(async () => {
        await server?.close();
    });
}
