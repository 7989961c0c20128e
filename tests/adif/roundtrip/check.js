// Reads an ADI file given to kwadif and the file kwadif exported after importing it, both with
// the independent ADIF parser, and tells every field and value of the first that the second
// lacks. The files are read as bytes (latin1), since ADI lengths count bytes. Exit status 1 when
// anything is missing.
'use strict';
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');

// Values compared without regard to case (enumerations and calls) or as numbers.
const anyCase = new Set(['call', 'band', 'band_rx', 'mode', 'submode', 'state', 'cont',
  'prop_mode', 'qsl_sent', 'qsl_rcvd', 'qsl_sent_via', 'lotw_qsl_rcvd', 'lotw_qsl_sent',
  'eqsl_qsl_rcvd', 'eqsl_qsl_sent', 'gridsquare', 'my_gridsquare', 'arrl_sect']);
const numbers = new Set(['freq', 'freq_rx', 'tx_pwr']);

function same(name, read, written) {
  if (written === undefined) return false;
  if (read === written) return true;
  if (anyCase.has(name)) return read.toUpperCase() === written.toUpperCase();
  if (numbers.has(name)) return Number(read) === Number(written);
  return false;
}

function parse(path) {
  return AdifParser.parseAdi(fs.readFileSync(path, 'latin1'));
}

const [inputPath, outputPath] = process.argv.slice(2);
const input = parse(inputPath);
const output = parse(outputPath);
const key = (r) => [(r.call || '').toUpperCase(), r.qso_date, (r.time_on || '').slice(0, 4)].join(' ');
const written = new Map(output.records.map((r) => [key(r), r]));
const missing = [];
for (const record of input.records) {
  const back = written.get(key(record));
  if (!back) {
    missing.push(`${key(record)}: no such record in the export`);
    continue;
  }
  for (const [name, value] of Object.entries(record)) {
    if (!same(name, value, back[name])) {
      missing.push(`${key(record)}: ${name} "${value}" came back as ${JSON.stringify(back[name])}`);
    }
  }
}
// The header aside, but for the definitions of the user fields.
const definitions = (header) => Object.entries(header || {})
  .filter(([name]) => /^userdef\d+$/.test(name)).map(([, value]) => value.toUpperCase());
const defined = new Set(definitions(output.header));
for (const definition of definitions(input.header)) {
  if (!defined.has(definition)) missing.push(`header: USERDEF "${definition}" is not in the export`);
}
if (input.records.length === 0) missing.push(`${inputPath} holds no records`);
for (const line of missing) console.log(`${inputPath}: ${line}`);
process.exit(missing.length === 0 ? 0 : 1);
