// pngjs through deps.mjs, so a missing package stops with the install hint.
import { load } from './deps.mjs';

const module = await load('pngjs');
export const { PNG } = module.default ?? module;
