// What an engine reports of its security policy blocking something: each
// securitypolicyviolation event of a page and of the frames in it, kept in
// the top window (frames of the same origin reach it; others keep their own).
// Sessions put the recorder into every document before it parses where the
// driver can (Chromium, Firefox), else once the document has loaded (WebKit).

export const RECORD_VIOLATIONS = `(function () {
    var keeper = window;
    try {
        if (window.top.document)
            keeper = window.top;
    } catch (e) {
        // a top window of another origin
    }
    // On the window: Firefox runs this before the page's document has
    // replaced the frame's first, empty one.
    window.addEventListener('securitypolicyviolation', function (e) {
        (keeper.__violations = keeper.__violations || []).push(
            e.effectiveDirective + ' blocked ' + (e.blockedURI || 'inline') + ' in ' + e.documentURI);
    }, true);
})();`;

// Runs in the top page.
export function readViolations() {
    return (window.__violations || []).slice();
}
