// Parses, as T-SQL, every batch of the scripts tst_sqlserver wrote: the
// statements the station sends to SQL Server.
//
//   node verifica.cjs <folder with node_modules> <folder with the .sql files>
//
// Two parsers read each batch: sqlparser-rs (its MsSql dialect, through
// @guanmingchiu/sqlparser-ts) and node-sql-parser (database "transactsql").
// A batch passes when either parses it. The few kinds of statement that are
// valid T-SQL and that neither parser supports are listed below with the
// reason; a batch of those kinds is reported, not failed. Anything else that
// does not parse fails the run.
'use strict';

const fs = require('fs');
const path = require('path');

const [modulos, pasta] = process.argv.slice(2);
if (!modulos || !pasta) {
  console.error('usage: node verifica.cjs <folder with node_modules> <folder with the .sql files>');
  process.exit(2);
}

function carrega(nome) {
  return require(require.resolve(nome, { paths: [modulos] }));
}

let sqlparser;
let NodeParser;
try {
  sqlparser = carrega('@guanmingchiu/sqlparser-ts');
  NodeParser = carrega('node-sql-parser').Parser;
} catch (e) {
  console.error(`The T-SQL parsers are not installed in ${modulos}: run scripts/test.sh, or copy ` +
    `tests/sqlserver/tsql/package*.json there and run "npm ci" in it.\n${e.message}`);
  process.exit(1);
}

// Valid T-SQL that neither parser supports.
const naoSuportados = [
  [/^SAVE TRANSACTION \w+$/i, 'SAVE TRANSACTION (a savepoint): no parser knows the statement'],
  [/^ROLLBACK TRANSACTION \w+$/i, 'ROLLBACK TRANSACTION to a savepoint: the parsers take no savepoint name'],
  [/^(BEGIN TRANSACTION; )?DECLARE @r int; EXEC @r = sp_getapplock /i, 'EXEC @r = procedure (the return code of sp_getapplock): not parsed'],
  [/BEGIN TRY CREATE (LOGIN|USER) /i, 'CREATE LOGIN / CREATE USER ... FOR LOGIN inside TRY...CATCH with THROW: not parsed'],
  [/^DENY VIEW DEFINITION TO \w+$/i, 'DENY VIEW DEFINITION (a database permission): not parsed'],
  [/^CREATE FUNCTION dbo\.\w+ \(@\w+ varchar\(max\)\) RETURNS varchar\(max\) AS BEGIN /i,
    'a scalar function whose body has DECLARE, WHILE and SET: not parsed'],
  [/^ALTER TABLE \w+ ADD \w+ varchar\(1\) DEFAULT '[TF]' WITH VALUES$/i,
    'ADD column DEFAULT ... WITH VALUES (the rows already there take the default): not parsed'],
];

// The batches of a script: the text between GO lines, comments dropped.
function lotes(texto) {
  const out = [];
  let atual = [];
  for (const linha of texto.split('\n')) {
    if (linha.trim() === 'GO') {
      if (atual.length) out.push(atual.join('\n').trim());
      atual = [];
    } else if (!linha.startsWith('--')) {
      atual.push(linha);
    }
  }
  if (atual.join('').trim()) out.push(atual.join('\n').trim());
  return out;
}

// Bound values travel apart from the text: each ? outside a literal becomes NULL.
function semParametros(sql) {
  let out = '';
  let aspas = false;
  for (const c of sql) {
    if (c === "'") aspas = !aspas;
    out += !aspas && c === '?' ? 'NULL' : c;
  }
  return out;
}

async function main() {
  await sqlparser.init();
  const outro = new NodeParser();
  const arquivos = fs.readdirSync(pasta).filter((f) => f.endsWith('.sql')).sort();
  if (arquivos.length === 0) {
    console.error(`no .sql files in ${pasta}: tst_sqlserver writes them`);
    process.exit(1);
  }
  let passaram = 0;
  let falharam = 0;
  const motivos = new Map();
  for (const arquivo of arquivos) {
    const texto = fs.readFileSync(path.join(pasta, arquivo), 'utf8');
    for (const lote of lotes(texto)) {
      const sql = semParametros(lote);
      let erro = null;
      try {
        sqlparser.parse(sql, 'mssql');
      } catch (e1) {
        try {
          outro.astify(sql, { database: 'transactsql' });
        } catch (e2) {
          erro = String(e1.message || e1);
        }
      }
      if (!erro) {
        ++passaram;
        continue;
      }
      const conhecido = naoSuportados.find(([re]) => re.test(lote));
      if (conhecido) {
        const lista = motivos.get(conhecido[1]) || [];
        lista.push(`${arquivo}: ${lote.slice(0, 100)}`);
        motivos.set(conhecido[1], lista);
        continue;
      }
      ++falharam;
      console.log(`FAILED ${arquivo}:\n  ${lote}\n  ${erro}`);
    }
  }
  for (const [motivo, lista] of motivos) {
    console.log(`valid T-SQL the parsers do not support (${motivo}): ${lista.length}`);
    for (const l of lista.slice(0, 3)) console.log(`  ${l}`);
  }
  const naoLidos = [...motivos.values()].reduce((n, l) => n + l.length, 0);
  console.log(`${arquivos.join(', ')}: ${passaram} batches parsed, ${naoLidos} not supported by the parsers`);
  console.log(`${passaram} passed, ${falharam} failed`);
  process.exit(falharam === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
