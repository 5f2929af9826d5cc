#!/usr/bin/env node
// The TDS responder (tests/tds/responder.py) read by an independent TDS client, the npm package
// tedious: what the module's tests take from the responder through FreeTDS must also be what
// another client reads from it. Run by hand (not in ctest's default run):
//
//     cd tests/tds/fidelity && npm ci && node fidelity.js
//
// or `ctest -C Fidelity -R tds_fidelity` in a build folder. Exits 77 (skipped) when
// node_modules is missing, 1 on the first check that fails, 0 when all passed.
'use strict';

const path = require('path');
const fs = require('fs');
const os = require('os');
const net = require('net');
const { spawn } = require('child_process');

let tedious;
try {
  tedious = require('tedious');
} catch (e) {
  console.log('tds_fidelity skipped: tedious is not installed (run "npm ci" in ' + __dirname + ')');
  process.exit(77);
}
const { Connection, Request, TYPES } = tedious;

const responderScript = path.join(__dirname, '..', 'responder.py');
const TEXT = 'Žltá ľadová okenná';

let failures = 0;
function check(what, ok, detail) {
  if (ok) {
    console.log('ok   ' + what);
  } else {
    failures++;
    console.log('FAIL ' + what + (detail === undefined ? '' : ': ' + JSON.stringify(detail)));
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

// Starts the responder with the rules and the collation; resolves once it listens.
async function startResponder(rules, collation) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dm-fidelity-'));
  const rulesPath = path.join(dir, 'rules.json');
  const logPath = path.join(dir, 'log.jsonl');
  fs.writeFileSync(rulesPath, JSON.stringify(rules));
  const port = await freePort();
  const args = [responderScript, '--port', String(port), '--rules', rulesPath, '--log', logPath,
                '--time-limit', '60', '--collation', collation];
  const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('listening')) resolve();
    });
    child.on('exit', (code) => reject(new Error('responder ended: ' + code)));
  });
  return {
    port,
    log: () => fs.readFileSync(logPath, 'utf8').split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l)),
    stop: () => { child.kill('SIGTERM'); fs.rmSync(dir, { recursive: true, force: true }); },
  };
}

function connect(port, database) {
  return new Promise((resolve, reject) => {
    const c = new Connection({
      server: '127.0.0.1',
      authentication: { type: 'default', options: { userName: 'modul', password: 'tajne;heslo' } },
      options: { port, database, encrypt: false, trustServerCertificate: true, requestTimeout: 3000,
                 cancelTimeout: 2000, connectTimeout: 5000 },
    });
    c.on('error', () => {});
    c.connect((err) => (err ? reject(err) : resolve(c)));
  });
}

// Runs one request; resolves with its rows, row count, messages and outputs (never rejects).
function run(c, request) {
  return new Promise((resolve) => {
    const got = { rows: [], infos: [], errors: [], outputs: {}, rowCount: undefined, error: null, rollback: false };
    const onInfo = (m) => got.infos.push({ number: m.number, text: m.message });
    const onError = (m) => got.errors.push({ number: m.number, text: m.message });
    const onRollback = () => { got.rollback = true; };
    c.on('infoMessage', onInfo);
    c.on('errorMessage', onError);
    c.on('rollbackTransaction', onRollback);
    const r = new Request(request.sql, (err, rowCount) => {
      c.removeListener('infoMessage', onInfo);
      c.removeListener('errorMessage', onError);
      c.removeListener('rollbackTransaction', onRollback);
      got.error = err || null;
      got.rowCount = rowCount;
      resolve(got);
    });
    r.on('row', (columns) => got.rows.push(columns.map((col) => col.value)));
    r.on('returnValue', (name, value) => { got.outputs[name] = value; });
    for (const p of request.params || []) r.addParameter(p.name, p.type, p.value);
    for (const p of request.outputs || []) r.addOutputParameter(p.name, p.type, p.value);
    if (request.cancelAfterMs) setTimeout(() => c.cancel(), request.cancelAfterMs);
    if (request.proc) c.callProcedure(r);
    else if (request.batch) c.execSqlBatch(r);
    else c.execSql(r);
  });
}

const TYPES_ROW = [-7, 3000000000, -300, 200, true, 0.5, 2.5, '12.3456', '-1.05', TEXT, TEXT, '2024-05-03 12:34:56.790'];
const TYPE_COLUMNS = [['I', 'int'], ['B', 'bigint'], ['S', 'smallint'], ['T', 'tinyint'], ['X', 'bit'],
                      ['F', 'float'], ['R', 'real'], ['D', 'decimal(18,4)'], ['NU', 'numeric(9,2)'],
                      ['NV', 'nvarchar(100)'], ['V', 'varchar(100)'], ['DT', 'datetime']];

const RULES = [
  { sql: 'SELECT * FROM TYPY', reply: [{ result: { columns: TYPE_COLUMNS, rows: [TYPES_ROW, TYPE_COLUMNS.map(() => null)] } }] },
  { sql: 'UPDATE T SET A = 1', reply: [{ count: 3 }] },
  { sql: 'EXEC HOVORIACA', reply: [{ info: '50 percent processed.', number: 3211 }, { count: 1 },
                                   { error: 'Cannot open backup device.', number: 3201 }] },
  { sql: 'rx_popis_BD;1', kind: 'rpc', reply: [{ output: [4] }] },
  // tedious reads the end of the cancelled request's reply and then the acknowledgement as two
  // messages: the second framing of an early cancel (FreeTDS takes both).
  { sql: 'SELECT * FROM POMALA', attention: 'reply-then-done', reply: [{ stall: true }] },
  { sql: 'UPDATE OBETA SET A = 1', reply: [{ error: 'Transaction (Process ID 52) was deadlocked on lock resources.',
                                             number: 1205, class: 13 }, { rollback: true }] },
  { sql: 'SELECT 1 AS N', reply: [{ result: { columns: [['N', 'int']], rows: [[1]] } }] },
  { kind: 'login', sql: 'ZAKAZANA', reply: [{ error: "Login failed for user 'modul'.", number: 18456, class: 14 }] },
];

async function checkCollation(collation, varcharBack) {
  const server = await startResponder(RULES, collation);
  try {
    const c = await connect(server.port, 'KATALOG');

    let r = await run(c, { sql: 'SELECT * FROM TYPY' });
    const row = r.rows[0] || [];
    check(collation + ': every column type reads back', r.error === null && r.rows.length === 2 &&
          row[0] === -7 && row[1] === '3000000000' && row[2] === -300 && row[3] === 200 && row[4] === true &&
          row[5] === 0.5 && row[6] === 2.5 && Number(row[7]) === 12.3456 && Number(row[8]) === -1.05 &&
          row[9] === TEXT && row[10] === varcharBack &&
          row[11] instanceof Date && row[11].getUTCMilliseconds() === 790, row);
    check(collation + ': NULL in every column', (r.rows[1] || []).every((v) => v === null), r.rows[1]);
    check(collation + ': the result counts its rows', r.rowCount === 2, r.rowCount);

    r = await run(c, { sql: 'UPDATE T SET A = 1', batch: true });
    check(collation + ': a DONE row count', r.error === null && r.rowCount === 3, r.rowCount);

    r = await run(c, { sql: 'EXEC HOVORIACA', batch: true });
    check(collation + ': INFO before an ERROR', r.infos.some((m) => m.number === 3211 && m.text === '50 percent processed.'),
          r.infos);
    check(collation + ': the ERROR with its number fails the request', r.error !== null &&
          r.errors.some((m) => m.number === 3201), r.errors);

    r = await run(c, { sql: 'rx_popis_BD;1', proc: true, outputs: [{ name: 'STRUKTURA', type: TYPES.Int, value: 0 }] });
    check(collation + ': an RPC output value', r.error === null && r.outputs.STRUKTURA === 4, r.outputs);

    r = await run(c, { sql: 'SELECT 1 AS N', params: [{ name: 'T', type: TYPES.NVarChar, value: TEXT }] });
    const sent = server.log().filter((e) => e.event === 'rpc' && e.sql === 'SELECT 1 AS N').pop() || {};
    check(collation + ': a bound nvarchar arrives as the same text', r.error === null &&
          JSON.stringify(sent.params) === JSON.stringify([TEXT]), sent.params);

    const t0 = Date.now();
    r = await run(c, { sql: 'SELECT * FROM POMALA', batch: true, cancelAfterMs: 300 });
    check(collation + ': a cancel ends a stalled request', r.error !== null && Date.now() - t0 < 2500 &&
          server.log().some((e) => e.event === 'attention' && e.acknowledged), r.error && r.error.message);
    r = await run(c, { sql: 'SELECT 1 AS N', batch: true });
    check(collation + ': the connection works after the cancel', r.error === null && r.rows.length === 1, r.error);

    await new Promise((resolve, reject) => c.beginTransaction((err) => (err ? reject(err) : resolve())));
    r = await run(c, { sql: 'UPDATE OBETA SET A = 1', batch: true });
    check(collation + ': a deadlock victim gets its error and the server\'s rollback', r.error !== null &&
          r.errors.some((m) => m.number === 1205) && r.rollback, r);
    c.close();

    let refused = null;
    try {
      (await connect(server.port, 'ZAKAZANA')).close();
    } catch (e) {
      refused = e;
    }
    check(collation + ': a refused login is an error naming 18456', refused !== null &&
          /Login failed/.test(refused.message), refused && refused.message);
  } finally {
    server.stop();
  }
}

(async () => {
  await checkCollation('Slovak_CI_AS', TEXT);
  // Code page 1252 has á and Ž but not ľ: a server stores "?" for it in a varchar.
  await checkCollation('Latin1_General_CI_AS', 'Žltá ?adová okenná');
  console.log(failures === 0 ? 'all checks passed' : failures + ' check(s) failed');
  process.exit(failures === 0 ? 0 : 1);
})().catch((e) => {
  console.log('FAIL ' + (e && e.stack || e));
  process.exit(1);
});
