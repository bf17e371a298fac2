// A small LMS for the pages: a host page that runs scorm-again's SCORM 1.2
// runtime and shows a generated page in a frame (or opens it in a window of
// its own), served over HTTP on 127.0.0.1 with the runtime's commits
// posted back to the same server, where the tests read them.
//
// The host reaches the runtime through the window's API object as every
// SCORM 1.2 page does; what the runtime received is recorded on the host's
// side of that object: each call with its arguments and answer, each commit
// as the runtime posted it, and every message the runtime logged.

import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// Where `npm ci --prefix tests/browser` put scorm-again.
const RUNTIME = path.resolve(here, '..', 'node_modules', 'scorm-again');

function runtimeSource() {
    return readFileSync(path.join(RUNTIME, 'dist', 'scorm12.js'));
}

export function scormAgainVersion() {
    return JSON.parse(readFileSync(path.join(RUNTIME, 'package.json'), 'utf8')).version;
}

// Runs in the host page, before the frame or window with the page opens.
// The recorder stands between the page and the runtime as the page's only
// way in; the runtime itself is scorm-again's, with the setting that an LMS
// takes a status the page never set as completed, as SCORM 1.2 asks.
function hostScript(run, options) {
    return `
window.lmsCalls = [];
window.lmsLog = [];
var runtime = new Scorm12API({
    lmsCommitUrl: '/commit/${run}',
    autoCompleteLessonStatus: true,
    logLevel: 2,
    onLogMessage: function (level, message) { window.lmsLog.push([String(level), message]); },
});
${options.cmi ? `runtime.loadFromJSON(${JSON.stringify(options.cmi)});` : ''}
${options.initializedByHost ? 'runtime.LMSInitialize("");' : ''}
var api = {};
['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit',
 'LMSGetLastError', 'LMSGetErrorString', 'LMSGetDiagnostic'].forEach(function (name) {
    api[name] = function () {
        var args = Array.prototype.slice.call(arguments);
        var answer = runtime[name].apply(runtime, args);
        window.lmsCalls.push({ name: name, args: args.map(function (a) { return [typeof a, String(a)]; }),
                               answer: answer, error: String(runtime.LMSGetLastError()) });
        return answer;
    };
});
window.API = api;
window.lmsRuntime = runtime;
`;
}

// where: 'frame' shows the page in a frame, 'window' opens it from a button
// as a launch into a new window; apiAt: 'host' or 'none'; cmi: what the
// runtime holds at launch, as from an earlier session (for example
// { core: { lesson_status: 'completed' } }).
function hostPage(run, pageUrl, options) {
    const launch = options.where === 'window'
        ? `<button id="launch" onclick="window.lmsWindow = window.open('${pageUrl}', 'sco', 'width=1000,height=700')">Start</button>`
        : `<iframe id="sco" name="sco" src="${pageUrl}" width="1000" height="700"></iframe>`;
    const runtime = options.apiAt === 'host'
        ? `<script src="/scorm12.js"></script>\n<script>${hostScript(run, options)}</script>`
        : '';
    return `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>LMS ${run}</title>
${runtime}
</head><body>
${launch}
</body></html>
`;
}

// Serves /scorm12.js, /page/NAME.htm (and the pictures beside) from the page folder, /host/RUN.htm
// (the host of a run set up with host()) and takes POST /commit/RUN.
export async function startLmsServer(pagesDir) {
    const runs = new Map();
    const runtime = runtimeSource();
    const server = http.createServer((request, response) => {
        const [, kind, name] = request.url.split('/');
        const send = (status, type, body) => {
            response.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store' });
            response.end(body);
        };
        if (request.method === 'POST' && kind === 'commit' && runs.has(name)) {
            const chunks = [];
            request.on('data', chunk => chunks.push(chunk));
            request.on('end', () => {
                const run = runs.get(name);
                run.commits.push(JSON.parse(Buffer.concat(chunks).toString('utf8')));
                // A refusal as an LMS's server answers one whose session is gone.
                const answer = run.failCommits ? { result: false, errorCode: 101 } : { result: true, errorCode: 0 };
                send(200, 'application/json', JSON.stringify(answer));
            });
            return;
        }
        try {
            if (kind === 'scorm12.js')
                return send(200, 'text/javascript; charset=utf-8', runtime);
            if (kind === 'page') {
                const file = path.basename(name.split('?')[0]);
                return send(200, file.endsWith('.png') ? 'image/png' : 'text/html', readFileSync(path.join(pagesDir, file)));
            }
            const run = runs.get(path.basename(name ?? '', '.htm'));
            if (kind === 'host' && run)
                return send(200, 'text/html; charset=utf-8', run.html);
        } catch {
            return send(404, 'text/plain', 'not found');
        }
        // The browser's own asks, such as /favicon.ico.
        send(204, 'text/plain', '');
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    const port = server.address().port;
    let count = 0;
    return {
        // A new run: its host page's address and the commits it receives.
        // pageOrigin is where the page comes from, the host being on
        // http://127.0.0.1.
        host(page, options) {
            const run = `run${++count}`;
            const pageOrigin = options.pageHost ?? '127.0.0.1';
            const pageUrl = `http://${pageOrigin}:${port}/page/${page}.htm`;
            const record = { commits: [], failCommits: Boolean(options.failCommits), html: hostPage(run, pageUrl, options) };
            runs.set(run, record);
            return { url: `http://127.0.0.1:${port}/host/${run}.htm`, pageUrl, commits: record.commits };
        },
        close: () => new Promise(resolve => server.close(resolve)),
    };
}
