// A picked page file's bytes as text. The program writes pages in
// windows-1251; a teacher who re-saved one in an editor may have made it
// UTF-8, so the file is read as a browser would open it: by its byte-order
// mark, else by the charset its <meta> declares, else as windows-1251.
(function (exports) {
    "use strict";

    const DEFAULT = "windows-1251";
    // Where browsers look for the <meta>: the first 1024 bytes.
    const PRESCAN = 1024;

    function byteOrderMark(bytes) {
        if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf)
            return "utf-8";
        if (bytes[0] === 0xfe && bytes[1] === 0xff)
            return "utf-16be";
        if (bytes[0] === 0xff && bytes[1] === 0xfe)
            return "utf-16le";
        return null;
    }

    // <meta charset="..."> or <meta http-equiv="Content-Type" content="...; charset=...">.
    function declared(bytes) {
        const head = new TextDecoder("windows-1252").decode(bytes.subarray(0, PRESCAN));
        for (const meta of head.match(/<meta\b[^>]*>/gi) || []) {
            const charset = /charset\s*=\s*["']?\s*([\w.:-]+)/i.exec(meta);
            if (charset)
                return charset[1];
        }
        return null;
    }

    function decoderFor(label) {
        try {
            return new TextDecoder(label);
        } catch {
            return null;
        }
    }

    // The charset a page file is read in: a name TextDecoder takes.
    function pageCharset(bytes) {
        const mark = byteOrderMark(bytes);
        if (mark)
            return mark;
        const label = declared(bytes);
        const decoder = label && decoderFor(label);
        if (!decoder)
            return DEFAULT;
        // A <meta> read as ASCII cannot truly declare UTF-16: browsers take it as UTF-8.
        return decoder.encoding.startsWith("utf-16") ? "utf-8" : decoder.encoding;
    }

    // bytes: a Uint8Array of the whole file.
    function decodePage(bytes) {
        return new TextDecoder(pageCharset(bytes)).decode(bytes);
    }

    exports.pageCharset = pageCharset;
    exports.decodePage = decodePage;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
