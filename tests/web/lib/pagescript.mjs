// Runs a generated page's script in node, apart from a browser: the script
// block as the writer assembled it, in a vm context with a small fake of
// what the script touches: the radios with their labels' text, the result
// fields, the results area, the button, the body's attributes, a window with
// its parent and opener, dialogs that answer as told and a clock the test
// sets. Elements are found as a browser finds them: getElementById by id,
// document.all by id or name.

import { readFileSync } from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const SCRIPT = /<SCRIPT language=JavaScript>\r\n([\s\S]*?)<\/SCRIPT>/;
const RADIO = /(<INPUT id=R(\d+)([123]) type=radio name=radio\d+>)([\s\S]*?)<\/LABEL>/g;
const KEY = /^var k=\[([\d,]*)\]\r$/m;
const TITLE = /<title>([\s\S]*?)<\/title>/;
const COUNT = /^(var a=0, i=0, l="", vop=)\s*(\d+)(, osh=vop, n=0)\r$/m;

// The folder of pages that write_test_pages wrote (CTest passes it).
export function pagesFolder() {
    const folder = process.env.VOPRONIK_TEST_PAGES;
    if (!folder)
        throw new Error('VOPRONIK_TEST_PAGES names no folder of pages written by write_test_pages');
    return folder;
}

const NAMED = { nbsp: '\u00a0', lt: '<', gt: '>', amp: '&', quot: '"', apos: "'", minus: '\u2212' };

export function decodeReferences(text) {
    return text.replace(/&(?:#(\d+)|#x([0-9a-f]+)|([a-z]+));/gi, (whole, decimal, hex, name) => {
        if (decimal || hex)
            return String.fromCodePoint(parseInt(decimal ?? hex, decimal ? 10 : 16));
        return NAMED[name] ?? whole;
    });
}

function decodeText(html) {
    return decodeReferences(html.replace(/<[^<>]*>/g, ''));
}

// Markup as a browser's parser builds it, for the markup the tests write:
// elements by name, void ones empty, an end tag closing up to its start tag
// (a stray one ignored), text with its references decoded, comments.
const VOID = new Set(['AREA', 'BASE', 'BR', 'COL', 'EMBED', 'HR', 'IMG', 'INPUT', 'LINK', 'META', 'SOURCE', 'TRACK', 'WBR']);
const TOKEN = /<!--[\s\S]*?-->|<(\/?)([a-z][a-z0-9]*)\b(?:[^>"']|"[^"]*"|'[^']*')*>|[^<]+|</gi;

function textNode(text) {
    return { nodeType: 3, nodeName: '#text', nodeValue: text, childNodes: [], get textContent() { return text; } };
}

function elementNode(name) {
    const node = {
        nodeType: 1, nodeName: name.toUpperCase(), childNodes: [],
        get textContent() { return node.childNodes.map(child => child.textContent).join(''); },
    };
    return node;
}

export function parseMarkup(html, rootName = 'LABEL') {
    const root = elementNode(rootName);
    const open = [root];
    for (const [token, closing, tag] of html.matchAll(TOKEN)) {
        const parent = open.at(-1);
        if (token.startsWith('<!--')) {
            parent.childNodes.push({ nodeType: 8, nodeName: '#comment', childNodes: [], textContent: '' });
        } else if (!tag) {
            parent.childNodes.push(textNode(decodeReferences(token)));
        } else if (closing) {
            const at = open.findLastIndex(node => node.nodeName === tag.toUpperCase());
            if (at > 0)
                open.length = at;
        } else {
            const element = elementNode(tag);
            parent.childNodes.push(element);
            if (!VOID.has(element.nodeName) && !token.endsWith('/>'))
                open.push(element);
        }
    }
    return root;
}

// A page as the writer wrote it: its script, question count, key, and by
// the radio's id the text of each answer's label and its markup after the
// radio.
export function readPage(name) {
    const html = readFileSync(path.join(pagesFolder(), `${name}.htm`), 'latin1');
    const script = SCRIPT.exec(html)?.[1];
    if (!script)
        throw new Error(`${name}.htm has no script block`);
    const labels = {};
    const markups = {};
    for (const [, , q, r, markup] of html.matchAll(RADIO)) {
        labels[`R${q}${r}`] = decodeText(markup);
        markups[`R${q}${r}`] = markup;
    }
    return {
        script,
        title: decodeText(TITLE.exec(html)?.[1] ?? '').replace(/\s+/g, ' ').trim(),
        questionCount: Number(COUNT.exec(script)[2]),
        key: KEY.exec(script)[1].split(',').filter(Boolean).map(Number),
        labels,
        markups,
    };
}

// The same page with some answers' markup replaced, by the radio's id.
export function withMarkups(page, markups) {
    const labels = { ...page.labels };
    for (const [id, markup] of Object.entries(markups))
        labels[id] = decodeText(markup);
    return { ...page, labels, markups: { ...page.markups, ...markups } };
}

// The same page with the writer's dynamic lines as for another count and key,
// for what no written page holds (a page without questions).
export function withQuestions(page, key) {
    const script = page.script.replace(COUNT, (_, before, __, after) => `${before} ${key.length}${after}\r`)
        .replace(KEY, `var k=[${key.join(',')}]\r`);
    return { ...page, script, questionCount: key.length, key };
}

function fakeDocument(page) {
    const byId = { anyCheck: { id: 'anyCheck', onclick: null } };
    const byName = { rez: { name: 'rez', value: '' } };
    // Each radio inside its label, the answer's markup after it.
    for (const id of Object.keys(page.labels)) {
        const label = parseMarkup(`<INPUT id=${id} type=radio>${page.markups[id]}`);
        byId[id] = Object.assign(label.childNodes[0], { id, checked: false, parentNode: label });
    }
    for (let q = 0; q < page.questionCount; q++)
        byName[`rem${q}`] = { name: `rem${q}`, value: ' Не проверено' };
    // The block for sending the result (result.js), hidden until a check.
    const element = (id, fields = {}) => {
        const listeners = {};
        byId[id] = {
            id, hidden: false, ...fields, listeners,
            addEventListener: (type, listener) => { (listeners[type] ??= []).push(listener); },
            removeAttribute: name => { delete byId[id][name]; },
            focus() {},
            select() {},
            setSelectionRange() {},
        };
    };
    element('resultBlock', { hidden: true });
    element('resultAsk');
    element('resultName', { value: '' });
    element('resultClass', { value: '' });
    element('resultText', { value: '' });
    element('resultCopy');
    element('resultShare', { hidden: true });
    element('resultMail', { hidden: true });
    element('resultNote', { textContent: '' });
    const all = name => byId[name] ?? byName[name] ?? null;
    Object.assign(all, byName);
    const attributes = {};
    return {
        byId, byName, attributes,
        document: {
            all,
            getElementById: id => byId[id] ?? null,
            title: page.title,
            body: { setAttribute: (name, value) => { attributes[name] = String(value); } },
        },
    };
}

// The parent of a frame nested depth frames deep, the API in the top one.
function windowsUp(depth, api) {
    const top = { API: api };
    top.parent = top;
    let w = top;
    for (let up = 1; up < depth; up++)
        w = { parent: w };
    return w;
}

// A window of the page's frame or window. options:
//   api: placed as window.API at apiAt: 'window', 'parent', 'opener', or
//        'parent N' (N frames up) or 'opener's parent N' (the opener's
//        window is a frame, the API N frames above it),
//   confirm: the answer of the check's question (true unless told),
//   now: the clock's start in ms.
// The script runs on load; check(plan) marks as the plan says (R right,
// W and V the first and second wrong, '-' none) and presses the button.
export function loadPage(page, options = {}) {
    const { api, apiAt = 'parent', confirm = true } = options;
    const clock = { now: options.now ?? Date.UTC(2026, 8, 1, 10, 15, 42) };
    const RealDate = Date;
    class PageDate extends RealDate {
        constructor(...args) {
            super(...(args.length ? args : [clock.now]));
        }
        static now() {
            return clock.now;
        }
    }
    const { document, byId, byName, attributes } = fakeDocument(page);
    const listeners = [];
    const alerts = [];
    const questions = [];
    const window = {
        document,
        Date: PageDate,
        confirm: text => { questions.push(text); return confirm; },
        alert: text => { alerts.push(String(text)); },
        addEventListener: (type, listener) => { listeners.push({ type, listener }); },
        navigator: {},
        opener: null,
    };
    window.window = window;
    window.parent = window;
    if (api && apiAt === 'window')
        window.API = api;
    const [where, depth = 1] = apiAt.split(/ (?=\d+$)/);
    if (api && where === 'parent')
        window.parent = windowsUp(Number(depth), api);
    if (api && where === 'opener')
        window.opener = windowsUp(1, api);
    if (api && where === 'opener\'s parent')
        window.opener = windowsUp(Number(depth) + 1, api);
    const context = vm.createContext(window);
    vm.runInContext(page.script, context, { filename: 'page-script.js' });

    function mark(plan) {
        [...plan].forEach((mark, q) => {
            for (let r = 1; r <= 3; r++)
                byId[`R${q}${r}`].checked = false;
            if (mark === '-')
                return;
            const key = page.key[q];
            const wrong = [1, 2, 3].filter(r => r !== key);
            const r = { R: key, W: wrong[0], V: wrong[1] }[mark];
            byId[`R${q}${r}`].checked = true;
        });
    }

    return {
        context,
        clock,
        alerts,
        questions,
        attributes,
        // Lines of the results area, without the last line end.
        log: () => byName.rez.value.split('\n').slice(0, -1),
        results: () => [...Array(page.questionCount).keys()].map(q => byName[`rem${q}`].value),
        listenedTo: () => listeners.map(l => l.type),
        check(plan) {
            mark(plan);
            byId.anyCheck.onclick();
        },
        element: id => byId[id],
        // Types into a field of the page: its value, then its input event.
        type(id, value) {
            byId[id].value = value;
            for (const listener of byId[id].listeners.input ?? [])
                listener({ type: 'input' });
        },
        // Fires an event at the window, as the browser does when the page goes.
        fire(type) {
            for (const l of listeners.filter(l => l.type === type))
                l.listener({ type });
        },
    };
}
