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
const KEYLESS = /^var pageKind="keyless"\r$/m;
const PAGE_ID = /^var pageId="([0-9a-f]{8})"\r$/m;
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

// A page as the writer wrote it: its script, kind ('keyless' or 'checking'),
// question count, key (null in the page without a key), identifier, and by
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
        kind: KEYLESS.test(script) ? 'keyless' : 'checking',
        questionCount: Number(COUNT.exec(script)[2]),
        key: KEY.exec(script)?.[1].split(',').filter(Boolean).map(Number) ?? null,
        pageId: PAGE_ID.exec(script)?.[1] ?? null,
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

// An element of the fake page: its fields, its listeners, and its place in
// the tree, which appendChild moves it in as a browser does.
function fakeElement(tagName, fields = {}) {
    return {
        tagName, hidden: false, disabled: false, style: {}, scrollHeight: 0, clientHeight: 0,
        parentNode: null, children: [], listeners: {},
        ...fields,
        addEventListener(type, listener) { (this.listeners[type] ??= []).push(listener); },
        removeAttribute(name) { delete this[name]; },
        appendChild(child) {
            if (child.parentNode)
                child.parentNode.children.splice(child.parentNode.children.indexOf(child), 1);
            this.children.push(child);
            child.parentNode = this;
            return child;
        },
        closest(tag) {
            for (let e = this; e; e = e.parentNode)
                if (e.tagName === tag.toUpperCase())
                    return e;
            return null;
        },
        focus() {},
        select() {},
        setSelectionRange() {},
    };
}

// The list of questions as the writer nests it: each radio in its label (the
// answer's markup after it), the label in its answer's row, the rows in the question's group, the group in
// the question's item.
function fakeList(page, byId) {
    const list = fakeElement('OL');
    for (let q = 0; q < page.questionCount; q++) {
        const item = list.appendChild(fakeElement('LI'));
        const group = item.appendChild(fakeElement('DIV', { role: 'radiogroup' }));
        for (let r = 1; r <= 3; r++) {
            const id = `R${q}${r}`;
            // The label's nodes as a browser parses them, the radio first, the answer's markup after it.
            const parsed = parseMarkup(`<INPUT id=${id} type=radio>${page.markups[id]}`);
            const label = group.appendChild(fakeElement('DIV')).appendChild(
                fakeElement('LABEL', { nodeType: 1, nodeName: 'LABEL', childNodes: parsed.childNodes, textContent: page.labels[id] }));
            byId[id] = label.appendChild(Object.assign(parsed.childNodes[0], fakeElement('INPUT', { id, type: 'radio', checked: false })));
        }
    }
    return list;
}

function fakeDocument(page) {
    const byId = {};
    const byName = { rez: fakeElement('TEXTAREA', { name: 'rez', value: '' }) };
    const list = fakeList(page, byId);
    if (page.kind === 'keyless') {
        byId.handIn = fakeElement('INPUT', { id: 'handIn' });
    } else {
        byId.anyCheck = fakeElement('INPUT', { id: 'anyCheck', onclick: null });
        for (let q = 0; q < page.questionCount; q++)
            byName[`rem${q}`] = fakeElement('INPUT', { name: `rem${q}`, value: ' Не проверено' });
    }
    // The block for sending the result (result.js), hidden until a check.
    const element = (id, fields = {}) => {
        byId[id] = fakeElement('DIV', { id, ...fields });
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
        byId, byName, attributes, list,
        document: {
            all,
            getElementById: id => byId[id] ?? null,
            execCommand: () => false,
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

// Timers the test runs: advance(ms) fires, in time order, those due by then.
function fakeTimers() {
    let now = 0;
    let next = 1;
    const pending = new Map();
    return {
        setTimeout: (callback, ms) => {
            pending.set(next, { at: now + (ms ?? 0), callback });
            return next++;
        },
        clearTimeout: id => { pending.delete(id); },
        advance(ms) {
            const until = now + ms;
            for (;;) {
                const due = [...pending].filter(([, t]) => t.at <= until).sort(([, a], [, b]) => a.at - b.at)[0];
                if (!due)
                    break;
                pending.delete(due[0]);
                now = due[1].at;
                due[1].callback();
            }
            now = until;
        },
    };
}

// A window of the page's frame or window. options:
//   api: placed as window.API at apiAt: 'window', 'parent', 'opener', or
//        'parent N' (N frames up) or 'opener's parent N' (the opener's
//        window is a frame, the API N frames above it),
//   confirm: the answer of the check's question (true unless told),
//   now: the clock's start in ms,
//   random: the page's Math.random,
//   refill(byId, byName): what a browser that fills in a form again on a
//     reload does to the page's elements before its script runs.
// The script runs on load; check(plan) marks as the plan says (R right,
// W and V the first and second wrong, '-' none) and presses the button;
// handIn(places) marks the radio at each question's place in the page that
// checks itself (1 to 3, '-' none) and presses «Сдать ответы».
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
    const { document, byId, byName, attributes, list } = fakeDocument(page);
    const timers = fakeTimers();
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
        setTimeout: timers.setTimeout,
        clearTimeout: timers.clearTimeout,
        getComputedStyle: () => ({ height: '0px' }),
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
    options.refill?.(byId, byName);
    const context = vm.createContext(window);
    if (options.random)
        vm.runInContext('Math', context).random = options.random;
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
        handIn(places) {
            [...places].forEach((place, q) => {
                for (let r = 1; r <= 3; r++)
                    byId[`R${q}${r}`].checked = String(r) === place;
            });
            for (const listener of byId.handIn.listeners.click ?? [])
                listener({ type: 'click' });
        },
        click(id) {
            for (const listener of byId[id].listeners.click ?? [])
                listener({ type: 'click' });
        },
        // The questions as the list holds them now, each as its number in
        // the page that checks itself and its radios' places in the order shown.
        shown: () => list.children.map(item => {
            const radios = item.children[0].children.map(row => row.children[0].children[0].id);
            return { q: Number(radios[0][1]), places: radios.map(id => Number(id[2])) };
        }),
        timers,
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
