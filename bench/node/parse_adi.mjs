// Parses an ADI file with adif-parser-ts and prints the time of the parse alone (the file is read
// before the clock starts) and the records it found, as JSON on one line.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const { AdifParser } = createRequire(import.meta.url)('adif-parser-ts');
const text = readFileSync(process.argv[2], 'latin1');  // one character per byte, as ADIF counts
const start = process.hrtime.bigint();
const parsed = AdifParser.parseAdi(text);
const ms = Number(process.hrtime.bigint() - start) / 1e6;
console.log(JSON.stringify({ ms, records: parsed.records.length }));
