// A page whose questions and answers hold pictures of every format taken in
// (see write_test_pages.cpp): alone in an empty folder and in a frame of an
// LMS it shows each of them, as nothing but the page itself travels; on a
// narrow screen none makes the page wider than the screen; printed, each
// picture is on the sheet of its question.

import { it, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { freshDir, removeDir } from './env.mjs';
import { startLmsServer } from './lmshost.mjs';
import { flat, printedImages, readPrinted } from './printed.mjs';

const CASE_TIMEOUT = { timeout: 60000 };
const NARROW_WIDTH = 360;
const DESKTOP = { width: 1280, height: 800 };
// The alt text of each picture names its natural size.
const PICTURES = ['png 3x2', 'jpeg 4x3', 'gif 5x4', 'webp 6x5', 'svg 900x300', 'svg 7x6'];
// Where each raster picture stands, by its size in pixels: the printed
// sheets hold it as an image of that size.
const RASTER_QUESTIONS = { '3x2': 1, '4x3': 2, '5x4': 3, '6x5': 4 };

// Runs in the page: each picture as the browser has it.
function readPictures() {
    return Array.from(document.images, img => ({
        alt: img.alt,
        inside: img.getAttribute('src').startsWith('data:image/'),
        complete: img.complete,
        natural: `${img.naturalWidth}x${img.naturalHeight}`,
    }));
}

function assertPictures(pictures, what) {
    assert.deepEqual(pictures.map(p => p.alt), PICTURES, `${what}: pictures in the page`);
    for (const p of pictures) {
        assert.ok(p.inside, `${what}: ${p.alt} is not inside the page`);
        assert.ok(p.complete, `${what}: ${p.alt} has not loaded`);
        assert.equal(p.natural, p.alt.split(' ')[1], `${what}: natural size of ${p.alt}`);
    }
}

// Runs in the page: how wide it is against its window, and its widest picture.
function measureWidth() {
    return {
        layoutWidth: window.innerWidth,
        narrow: window.matchMedia('(max-width: 40em)').matches,
        scrollWidth: document.documentElement.scrollWidth,
        widestPicture: Math.max(...Array.from(document.images, img => img.getBoundingClientRect().right)),
    };
}

// ctx: as for studentCases in studentsuite.mjs, with prints where the session prints.
export function pictureCases(ctx) {
    const s = () => ctx.session();
    let server;

    it('pictures.htm alone in an empty folder shows every picture, none wider than a narrow window', CASE_TIMEOUT, async () => {
        const dir = freshDir('vopronik-pictures-');
        try {
            const file = path.join(dir, 'pictures.htm');
            copyFileSync(path.join(ctx.pagesDir, 'pictures.htm'), file);
            await s().viewport(DESKTOP.width, DESKTOP.height);
            await s().load(pathToFileURL(file).href);
            assertPictures(await s().evaluate(readPictures), 'alone');
            assert.deepEqual(await s().errors(), [], 'script errors');

            await s().viewport(NARROW_WIDTH, 800);
            await s().load(pathToFileURL(file).href);
            const m = await s().evaluate(measureWidth);
            console.log(`# ${ctx.engine}: pictures.htm narrow at ${m.layoutWidth} px`);
            if (!ctx.clampedNarrowWindow)
                assert.equal(m.layoutWidth, NARROW_WIDTH, 'layout width');
            assert.ok(m.narrow, `the narrow-screen rules do not apply at ${m.layoutWidth} px`);
            assert.ok(m.scrollWidth <= m.layoutWidth, `${m.scrollWidth} px wide on a ${m.layoutWidth} px screen`);
            assert.ok(m.widestPicture <= m.layoutWidth, `a picture reaches ${m.widestPicture} px on a ${m.layoutWidth} px screen`);
        } finally {
            await s().viewport(DESKTOP.width, DESKTOP.height);
            removeDir(dir);
        }
    });

    it('the page of the pictures\' package in a frame of an LMS shows every picture', CASE_TIMEOUT, async () => {
        server ??= await startLmsServer(ctx.pagesDir);
        const run = server.host('pictures-package', { where: 'frame', apiAt: 'host' });
        await s().load(run.url);
        await s().useFrame('sco');
        try {
            assertPictures(await s().evaluate(readPictures), 'in the LMS');
            assert.deepEqual(await s().errors(), [], 'script errors');
        } finally {
            await s().useTop();
        }
    });

    if (ctx.prints) {
        it('pictures.htm printed on A4: each picture on the sheet of its question and answers', CASE_TIMEOUT, async () => {
            await s().load(ctx.url('pictures'));
            const pdf = await s().pdf({ format: 'A4', printBackground: true });
            const sheets = readPrinted(pdf).map(page => flat(page.lines.map(l => l.text).join('')));
            const images = printedImages(pdf);
            console.log(`# ${ctx.engine}: pictures.htm on A4: ${sheets.length} page(s), images ${JSON.stringify(images)}`);
            assert.ok(sheets.length >= 2, 'the questions fit one sheet: no break to keep them from');
            for (const [size, q] of Object.entries(RASTER_QUESTIONS)) {
                const sheet = sheets.findIndex(text => text.includes(`${q}.Вопрос${q}`));
                assert.ok(sheet >= 0, `question ${q} is not printed`);
                for (const answer of [`Правильныйответ${q}`, `Неверныйответ${q}-1`, `Неверныйответ${q}-2`])
                    assert.ok(sheets[sheet].includes(answer), `question ${q} and its answer ${answer} are on two sheets`);
                const printed = images.filter(image => image.size === size);
                assert.equal(printed.length, 1, `the ${size} picture of question ${q} printed ${printed.length} times`);
                assert.equal(printed[0].page, sheet + 1, `the ${size} picture is not on the sheet of question ${q}`);
            }
        });
    }

    after(async () => {
        await server?.close();
    });
}
