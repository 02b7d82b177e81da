// Minifies the site's scripts for scripts/version-site.py, with terser (pinned in the
// package.json beside this file, installed by scripts/install-deps.sh web).
//
//   node scripts/minify/minify.mjs < request.json > answer.json
//     request  [{"name": "start.js", "code": "..."}, ...]
//     answer   [{"code": "...", "map": "..."}, ...], in the same order
//
// Each script is compressed and its local names shortened; the names at its top level stay,
// as the page's other scripts and the game's runtime reach one another through them, and
// so do the quotes around property names (the runtime's file table reads as JSON).
// Licence comments (/*! ... */, @license, @preserve) are kept. Each answer comes with its
// source map, holding the script as it was given, for a browser's developer tools; the
// caller names the map and points the script at it.
import {minify} from 'terser';

async function read(stream) {
  const chunks = [];
  for await (const chunk of stream) chunks.push(chunk);
  return Buffer.concat(chunks).toString('utf8');
}

const request = JSON.parse(await read(process.stdin));
const answer = [];
for (const {name, code} of request) {
  try {
    const result = await minify({[name]: code}, {
      compress: true,
      mangle: true,
      format: {comments: 'some', keep_quoted_props: true},
      sourceMap: {filename: name, includeSources: true},
    });
    answer.push({code: result.code, map: result.map});
  } catch (error) {
    const where = error.line ? ` (line ${error.line}, column ${error.col})` : '';
    console.error(`${name}${where}: ${error.message}`);
    process.exit(1);
  }
}
process.stdout.write(JSON.stringify(answer));
