// A printed page read back with poppler: pdftotext for its lines and words and
// where they stand, pdftoppm for how its paper looks in grey.

import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { findProgram, freshDir, removeDir } from './env.mjs';

// Fine enough that a 1 px line of the page is a solid grey pixel.
const DPI = 144;
const SCALE = DPI / 72;
const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: '\'' };

let tools;
function poppler() {
    tools ??= {
        pdftotext: findProgram('VOPRONIK_PDFTOTEXT', ['pdftotext'], 'apt-get install poppler-utils'),
        pdftoppm: findProgram('VOPRONIK_PDFTOPPM', ['pdftoppm'], 'apt-get install poppler-utils'),
        pdfimages: findProgram('VOPRONIK_PDFIMAGES', ['pdfimages'], 'apt-get install poppler-utils'),
    };
    return tools;
}

// A text as the tests compare it: without any space or line break, which
// the engines set differently around markup and at line ends.
export function flat(text) {
    return text.replace(/\s+/g, '');
}

function box(attributes) {
    const value = name => Number(new RegExp(`${name}="([-0-9.]+)"`).exec(attributes)[1]);
    return { xMin: value('xMin'), yMin: value('yMin'), xMax: value('xMax'), yMax: value('yMax') };
}

function unescape(text) {
    return text.replace(/&(amp|lt|gt|quot|apos);/g, (_, name) => ENTITIES[name]);
}

// pdftotext -bbox-layout: pages of lines of words, each with its box in points.
function parseLayout(xhtml) {
    const pages = [];
    for (const [, width, height, body] of xhtml.matchAll(/<page width="([0-9.]+)" height="([0-9.]+)">([\s\S]*?)<\/page>/g)) {
        const lines = [];
        for (const [, attributes, content] of body.matchAll(/<line ([^>]*)>([\s\S]*?)<\/line>/g)) {
            const words = [...content.matchAll(/<word ([^>]*)>([^<]*)<\/word>/g)]
                .map(([, wordAttributes, text]) => ({ ...box(wordAttributes), text: unescape(text) }));
            lines.push({ ...box(attributes), words, text: words.map(w => w.text).join(' ') });
        }
        pages.push({ width: Number(width), height: Number(height), lines });
    }
    return pages;
}

// A binary PGM as pdftoppm -gray writes it: "P5", width, height, 255, then a byte a pixel.
function parsePgm(bytes) {
    const header = bytes.subarray(0, 64).toString('latin1');
    const match = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(header);
    if (!match)
        throw new Error(`pdftoppm wrote no 8-bit PGM: ${JSON.stringify(header.slice(0, 20))}`);
    const [all, width, height] = match;
    return { width: Number(width), height: Number(height), grey: bytes.subarray(all.length) };
}

// The grey level of the page inside a box given in points: how much of it is
// ink (darker than mid grey), its darkest pixel, and how much of it is a
// light tint (a background a printer would lay down in toner).
export function inkIn(image, { xMin, yMin, xMax, yMax }) {
    const x0 = Math.max(0, Math.floor(xMin * SCALE));
    const y0 = Math.max(0, Math.floor(yMin * SCALE));
    const x1 = Math.min(image.width, Math.ceil(xMax * SCALE));
    const y1 = Math.min(image.height, Math.ceil(yMax * SCALE));
    let dark = 0;
    let tint = 0;
    let darkest = 255;
    for (let y = y0; y < y1; y++) {
        for (let x = x0; x < x1; x++) {
            const g = image.grey[y * image.width + x];
            darkest = Math.min(darkest, g);
            if (g < 128)
                dark++;
            else if (g < 250)
                tint++;
        }
    }
    const area = Math.max(1, (x1 - x0) * (y1 - y0));
    return { ink: dark / area, tint: tint / area, darkest };
}

// pdf: the bytes an engine printed. Gives its pages, each with its size in
// points, its lines (text, box, words) in reading order and its grey image.
export function readPrinted(pdf) {
    const { pdftotext, pdftoppm } = poppler();
    const dir = freshDir('vopronik-printed-');
    try {
        const file = path.join(dir, 'printed.pdf');
        writeFileSync(file, pdf);
        const pages = parseLayout(execFileSync(pdftotext, ['-bbox-layout', file, '-'], { encoding: 'utf8' }));
        pages.forEach((page, n) => {
            const stem = path.join(dir, `page${n + 1}`);
            execFileSync(pdftoppm, ['-r', String(DPI), '-gray', '-f', String(n + 1), '-l', String(n + 1),
                                    '-singlefile', file, stem]);
            page.image = parsePgm(readFileSync(`${stem}.pgm`));
        });
        return pages;
    } finally {
        removeDir(dir);
    }
}

// pdf: the bytes an engine printed. Gives each image drawn in it, in order:
// the page it is on (from 1) and its size in pixels, as "WxH".
export function printedImages(pdf) {
    const { pdfimages } = poppler();
    const dir = freshDir('vopronik-printed-');
    try {
        const file = path.join(dir, 'printed.pdf');
        writeFileSync(file, pdf);
        // The table's two heading lines, then "page num type width height ...".
        const rows = execFileSync(pdfimages, ['-list', file], { encoding: 'utf8' }).split('\n').slice(2);
        return rows.map(row => row.trim().split(/\s+/)).filter(cells => cells.length > 4 && cells[2] === 'image')
            .map(([page, , , width, height]) => ({ page: Number(page), size: `${width}x${height}` }));
    } finally {
        removeDir(dir);
    }
}
