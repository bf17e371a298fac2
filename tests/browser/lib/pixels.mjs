// Screenshots compared pixel by pixel, with rectangles left out of the
// comparison where an engine is allowed to draw differently.

import { PNG } from './pngjs.mjs';

function inside(x, y, rects) {
    return rects.some(r => x >= r.left && x < r.right && y >= r.top && y < r.bottom);
}

// The number of pixels that differ by more than the tolerance in some
// channel, and the first of them, outside the masks.
export function differingPixels(pngA, pngB, masks = [], tolerance = 0) {
    const a = PNG.sync.read(pngA);
    const b = PNG.sync.read(pngB);
    if (a.width !== b.width || a.height !== b.height)
        return { count: Infinity, first: `sizes ${a.width}x${a.height} and ${b.width}x${b.height}` };
    let count = 0;
    let first = null;
    for (let y = 0; y < a.height; y++) {
        for (let x = 0; x < a.width; x++) {
            const i = (y * a.width + x) * 4;
            let same = true;
            for (let c = 0; c < 4; c++)
                same &&= Math.abs(a.data[i + c] - b.data[i + c]) <= tolerance;
            if (same || inside(x, y, masks))
                continue;
            count++;
            first ??= `(${x}, ${y}): ${[...a.data.subarray(i, i + 4)]} against ${[...b.data.subarray(i, i + 4)]}`;
        }
    }
    return { count, first };
}
