#!/usr/bin/env bash
# Makes docs/manual/pictures/variant-sheets.png: the two sheets of variant 2
# of the geography example's variants document, as Chromium prints four
# variants on A4 (the header, the name lines, the questions in the variant's
# order and the answer grid), side by side. The document is written as a
# generation writes it, by write_test_pages. scripts/screenshots.sh runs it;
# alone:
#
#   scripts/screenshots-variants.sh [BUILD_FOLDER]     (default: build)
#
# Needs the tests built (write_test_pages), the browser tests' npm packages,
# ImageMagick, Chromium and poppler-utils.
set -euo pipefail
cd "$(dirname "$0")/.."
writer=$PWD/${1:-build}/tests/tools/write_test_pages
manual=$PWD/docs/manual/pictures
[[ -x $writer ]] || { echo "no $writer: build the tests first (scripts/build.sh)" >&2; exit 1; }
for tool in convert chromium node pdftoppm; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
QT_QPA_PLATFORM=offscreen "$writer" "$scratch/pages" examples >/dev/null

node --input-type=module - "$scratch/pages/example1 (варианты).htm" "$scratch/printed.pdf" <<'EOF'
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(`${process.cwd()}/tests/browser/package.json`);
const puppeteer = require('puppeteer-core');
const [document_file, printed] = process.argv.slice(2);
// Chromium refuses to start as root inside its sandbox.
const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
try {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(document_file).href, { waitUntil: 'load' });
    // The document opens with four variants and the key not ticked.
    await page.pdf({ path: printed, format: 'A4' });
} finally {
    await browser.close();
}
EOF
# Variant 2 is on sheets 3 and 4, at 96 dots to the inch, one pixel to a CSS pixel.
pdftoppm -png -r 96 -f 3 -l 4 "$scratch/printed.pdf" "$scratch/sheet"
convert "$scratch"/sheet-*.png -bordercolor '#b0b0b0' -border 1 -background white -splice 16x0 +append \
    -chop 16x0 -strip "$manual/variant-sheets.png"
echo "wrote docs/manual/pictures/variant-sheets.png"
