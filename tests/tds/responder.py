#!/usr/bin/env python3
"""A SQL Server stand-in for tests: speaks enough TDS 7.4 for FreeTDS's ODBC driver.

    python3 tests/tds/responder.py --port P --rules FILE --log FILE [--time-limit SECONDS]
                                   [--collation Slovak_CI_AS|Latin1_General_CI_AS|Cyrillic_General_CI_AS]

Listens on 127.0.0.1:P only, prints "listening" on stdout once it accepts connections, and ends
by itself after the time limit (60 s unless given): every connection is dropped then. Python 3
standard library only.

What it speaks
  PRELOGIN (no encryption), LOGIN7 answered by a LOGINACK naming "Microsoft SQL Server" 7.4 with
  ENVCHANGEs for the database asked for, the language, the packet size and the collation
  (--collation: Slovak_CI_AS, LCID 0x041B, code page 1250, unless another is given; every
  database has the server's collation, varchar values travel in its code page and a letter the
  page lacks comes back as "?", as a real server stored it; FreeTDS then refuses such a letter
  in a varchar parameter itself); SQL batches; RPC requests by name and by ProcID
  (sp_executesql 10, sp_prepare 11, sp_execute 12, sp_prepexec 13, sp_unprepare 15, and
  sp_cursoropen 2 / sp_cursorclose 9 for statements without rows, which run directly as SQL
  Server does it: Qt opens such a cursor for its own SET statement); transaction manager
  requests (begin, commit, rollback, with ENVCHANGEs carrying a transaction descriptor; a commit
  or rollback without a transaction gets 3902 / 3903, as after the server's own rollback);
  ATTENTION, acknowledged with DONE(ATTN) unless the rule being answered ignores it;
  sp_getapplock as the module calls it, with real exclusive locks between the connections.

What FreeTDS 1.3 sends through Qt's ODBC driver, as seen here: a text without bound values
prepared by Qt goes out as sp_prepexec all the same, and Qt binds its values anew for every run,
so each run is sp_prepexec followed by sp_unprepare (sp_execute is not used); the ODBC call
escape "{call name(?)}" goes out as an RPC by name; the type probe is a batch
"sp_datatype_info_100 11" whose remaining rows Qt cancels with an ATTENTION. FreeTDS takes every
RETURNVALUE of an sp_prepexec for its own handle, so the outputs of a prepared EXEC text never
reach the application.

The log (--log): one JSON object per line, written and flushed as it happens. Every entry has
"t" (seconds since start), "conn" (connection number from 1) and "event":
  connect, disconnect            a connection came or went ("by": "client" or "responder")
  login                          user, database, app, tds_version, packet_size (never a password)
  batch | rpc | tm               one request: "sql" is its text with the driver's placeholders
                                 @P1, @P2 ... mapped back to "?", "params" the bound values in
                                 order, "types" their declared SQL types, "outputs" the indexes of
                                 output parameters, "proc" the RPC's procedure, "handle" a
                                 prepared statement's handle, "database" the connection's current
                                 database, "transaction" the transaction descriptor the request
                                 carries (0 outside a transaction), "rule" the rule that answered
                                 (its "name", its index in the rules file, "default:<name>", or
                                 null when none did and an error was sent)
  login-refused                  a login a "login" rule refused ("rule", "database")
  applock                        sp_getapplock: "resource" and "result" (0 granted, 1 after a wait,
                                 -1 timed out, -2 cancelled, -999 outside a transaction)
  attention                      the client cancelled; "acknowledged": true/false
  unprepare                      a prepared handle was released
  time-limit                     the responder ended at its time limit
Values: integers and floats as numbers, decimals as their exact text, texts as strings,
datetimes as "YYYY-MM-DD HH:MM:SS.fff", binaries as hex, NULL as null. A prepare (sp_prepare)
is logged as an rpc entry with "prepare": true; its executions (sp_execute) are logged with the
prepared text. Transaction manager requests have "sql" TM_BEGIN_XACT, TM_COMMIT_XACT or
TM_ROLLBACK_XACT and "continue" (a new transaction begins at once).

Rules (--rules): a JSON file, either a list of rules or {"rules": [...]}; an empty file means
the default rules only. Rules are tried in order before the defaults; the first that matches a
request answers it. A rule:
  "sql":   exact text of the request ("?" form, surrounding blanks ignored), or
  "match": a regular expression that must match the whole text (case-insensitive)
  "kind":  optional "batch", "rpc" or "tm"; "login" makes it a rule for logins: its text is the
           database the login asks for, and its reply's "error" (and "info") items refuse the
           login as SQL Server does (18456 login failed, 4060 database not available, 924
           single-user), then the connection is closed
  "times": optional, how many requests it answers at most
  "name":  optional, shown in the log
  "ignore_attention": true: an ATTENTION that arrives while this reply is sent or stalls is
           neither acknowledged nor stops it
  "attention": how an ATTENTION that arrives before anything of the reply was sent (an early
           cancel) is answered: "done" (default) with DONE(ATTN) as the reply; "reply-then-done"
           with the request's reply ended empty, then DONE(ATTN) as a message of its own
  "reply": a list of items, sent in order (default: nothing but the final DONE):
    {"result": {"columns": [["NAME", "int"], ...], "rows": [[1], ...]}}
        a result set and its DONE with the row count. Types: int, bigint, smallint, tinyint,
        bit, float, real, decimal(p,s), numeric(p,s), nvarchar(n), varchar(n) (encoded by the
        collation), datetime. Instead of "rows", "generate": {"count": N, "row": [...]} makes N
        rows from a template where "{n}" in a text becomes the row number (1..N). With
        "drop_after": K the connection is closed after K rows, in the middle of the result.
    {"count": N}                        a DONE with a row count ("N rows affected")
    {"info": "text", "number": N}       an INFO token (optional "class", "state")
    {"error": "text", "number": N}      an ERROR token (class 16 unless given); the DONE that
                                        follows carries the error flag
    {"output": [v, ...]}                RETURNVALUEs for the request's output parameters, in
                                        order, typed as the request declared them (without this
                                        item an RPC gets its input values back)
    {"return_status": N}                a RETURNSTATUS (an RPC gets 0 at its end without it)
    {"proc_end": true}                  a procedure called inside the request ends: its
                                        RETURNSTATUS ("status", 0) and a DONEPROC with more to come
    {"database": "NAME"}                an ENVCHANGE of the current database
    {"delay": seconds}                  sends what is ready, then pauses
    {"stall": true}                     sends what is ready, then answers nothing more (until
                                        an ATTENTION, a disconnect or the time limit)
  A reply answers one request: the statement text of a batch, the prepared text of an
  sp_prepexec, or the procedure's name of an RPC by name (matched with "kind": "rpc").
    {"drop": true}                      sends what is ready, then closes the connection
    {"rollback": true}                  the server rolls the connection's transaction back by
                                        itself (a deadlock victim's 1205): ENVCHANGE 10 in the
                                        same reply, its locks released
    {"progress": {"step": 10, "interval": 0.5}}
                                        INFO 3211 "N percent processed." every step percent,
                                        one per interval (a backup's or restore's STATS)
    {"applock": true}                   sp_getapplock of the request's text: a result R with its
                                        return code (the default rule for the module's lock)
  Every DONE but the last of a reply carries the more-results flag; inside an RPC the DONEs are
  DONEINPROCs and the last is a DONEPROC.

Default rules answer what the driver stack sends by itself: SET options, USE, the type probe
sp_datatype_info, "select 'test'", @@VERSION-like probes, and transactions; and the module's own
questions: the code page of the database's collation (COLLATIONPROPERTY ... 'CodePage') and its
write lock (sp_getapplock). Any request that no
rule matches gets ERROR 50000 "No rule for: <text>" - never silence.
"""

import argparse
import datetime
import decimal
import json
import os
import re
import select
import socket
import struct
import sys
import threading
import time

# Packet types.
PKT_BATCH, PKT_RPC, PKT_REPLY, PKT_ATTENTION, PKT_TM, PKT_LOGIN7, PKT_PRELOGIN = 1, 3, 4, 6, 14, 16, 18

# DONE status bits.
DONE_MORE, DONE_ERROR, DONE_COUNT, DONE_ATTN = 0x01, 0x02, 0x10, 0x20

TDS74 = 0x74000004
SERVER_NAME = 'RESPONDER'

# Collations the responder can announce (--collation): the LCID of the Windows locale and the
# code page its varchar data are kept in. The flags 0x00D0 are "case-insensitive, accent-sensitive"
# as the server's collation bytes give them.
COLLATIONS = {
    'Slovak_CI_AS': (0x041B, 1250),
    'Latin1_General_CI_AS': (0x0409, 1252),
    'Cyrillic_General_CI_AS': (0x0419, 1251),
}
COLLATION_NAME = 'Slovak_CI_AS'
CODE_PAGE = 1250
SERVER_COLLATION = struct.pack('<I', 0x041B | 0x00D00000) + b'\x00'


def set_collation(name):
    """Makes the collation of that name the server's (and every database's)."""
    global COLLATION_NAME, CODE_PAGE, SERVER_COLLATION
    lcid, page = COLLATIONS[name]
    COLLATION_NAME, CODE_PAGE = name, page
    SERVER_COLLATION = struct.pack('<I', lcid | 0x00D00000) + b'\x00'

# Where the text, the declaration, the handle and the values are among an RPC's parameters.
RPC_LAYOUTS = {
    'sp_executesql': {'text': 0, 'decl': 1, 'values': 2},
    'sp_prepexec': {'handle_out': 0, 'decl': 1, 'text': 2, 'values': 3},
    'sp_prepare': {'handle_out': 0, 'decl': 1, 'text': 2, 'values': 4},
    'sp_execute': {'handle_in': 0, 'values': 1},
    'sp_unprepare': {'handle_in': 0},
    'sp_cursoropen': {'cursor': 0, 'text': 1, 'decl': 5, 'values': 6},
    'sp_cursorprepexec': {'cursor': 1, 'decl': 2, 'text': 3, 'values': 7},
    'sp_cursorclose': {'handle_in': 0},
    'sp_cursorunprepare': {'handle_in': 0},
}

PROC_IDS = {1: 'sp_cursor', 2: 'sp_cursoropen', 3: 'sp_cursorprepare', 4: 'sp_cursorexecute',
            5: 'sp_cursorprepexec', 6: 'sp_cursorunprepare', 7: 'sp_cursorfetch',
            8: 'sp_cursoroption', 9: 'sp_cursorclose', 10: 'sp_executesql', 11: 'sp_prepare',
            12: 'sp_execute', 13: 'sp_prepexec', 14: 'sp_prepexecrpc', 15: 'sp_unprepare'}

# Code pages of the Windows locales a collation may name.
LCID_CODEPAGES = {0x0409: 'cp1252', 0x0405: 'cp1250', 0x040E: 'cp1250', 0x0415: 'cp1250', 0x041B: 'cp1250',
                  0x0424: 'cp1250', 0x041A: 'cp1250', 0x0418: 'cp1250', 0x0419: 'cp1251',
                  0x0408: 'cp1253', 0x041F: 'cp1254', 0x040D: 'cp1255', 0x0401: 'cp1256',
                  0x0425: 'cp1257', 0x0426: 'cp1257', 0x0427: 'cp1257', 0x042A: 'cp1258'}


def codepage(collation):
    if not collation or len(collation) < 5:
        return 'cp1250'
    lcid = struct.unpack('<I', collation[:4])[0] & 0xFFFFF
    if collation[4]:  # an SQL collation by sort order; the module's servers use Windows ones
        return 'cp1252'
    return LCID_CODEPAGES.get(lcid, 'cp1252')


class Stop(Exception):
    """The connection ends (dropped by a rule, closed by the client, time limit)."""


# ---------------------------------------------------------------------------------------------
# Log

class Log:
    def __init__(self, path):
        self.file = open(path, 'a', encoding='utf-8')
        self.lock = threading.Lock()
        self.start = time.monotonic()

    def write(self, conn, event, **fields):
        entry = {'t': round(time.monotonic() - self.start, 3), 'conn': conn, 'event': event}
        entry.update(fields)
        line = json.dumps(entry, ensure_ascii=False, default=str)
        with self.lock:
            self.file.write(line + '\n')
            self.file.flush()


# ---------------------------------------------------------------------------------------------
# Reading requests

class Reader:
    def __init__(self, data, pos=0):
        self.data = data
        self.pos = pos

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError('request ends early')
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack('<H', self.take(2))[0]

    def u32(self):
        return struct.unpack('<I', self.take(4))[0]

    def i32(self):
        return struct.unpack('<i', self.take(4))[0]

    def u64(self):
        return struct.unpack('<Q', self.take(8))[0]

    def ucs2(self, chars):
        return self.take(chars * 2).decode('utf-16-le')

    def b_varchar(self):
        return self.ucs2(self.u8())

    def at_end(self):
        return self.pos >= len(self.data)


def skip_all_headers(r):
    """Skips ALL_HEADERS; returns the transaction descriptor it carries (or 0)."""
    start = r.pos
    total = r.u32()
    descriptor = 0
    while r.pos < start + total:
        length = r.u32()
        kind = r.u16()
        body = r.take(length - 6)
        if kind == 2 and len(body) >= 8:
            descriptor = struct.unpack('<Q', body[:8])[0]
    r.pos = start + total
    return descriptor


def read_plp(r):
    total = r.u64()
    if total == 0xFFFFFFFFFFFFFFFF:
        return None
    chunks = []
    while True:
        n = r.u32()
        if n == 0:
            break
        chunks.append(r.take(n))
    return b''.join(chunks)


def days_to_date(days):
    return datetime.datetime(1900, 1, 1) + datetime.timedelta(days=days)


def fmt_datetime(d):
    return d.strftime('%Y-%m-%d %H:%M:%S.') + '%03d' % (d.microsecond // 1000)


def read_type_info(r):
    """Reads a TYPE_INFO; returns a dict describing it."""
    t = r.u8()
    info = {'code': t}
    if t in (0x30, 0x32, 0x34, 0x38, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x7A, 0x7F, 0x1F):
        info['fixed'] = {0x30: 1, 0x32: 1, 0x34: 2, 0x38: 4, 0x3A: 4, 0x3B: 4, 0x3C: 8, 0x3D: 8,
                         0x3E: 8, 0x7A: 4, 0x7F: 8, 0x1F: 0}[t]
    elif t in (0x26, 0x68, 0x6D, 0x6E, 0x6F, 0x24):
        info['size'] = r.u8()
    elif t in (0x6A, 0x6C, 0x37, 0x3F):
        info['size'] = r.u8()
        info['precision'] = r.u8()
        info['scale'] = r.u8()
    elif t == 0x28:
        pass
    elif t in (0x29, 0x2A, 0x2B):
        info['scale'] = r.u8()
    elif t in (0xA7, 0xAF, 0xE7, 0xEF):
        info['size'] = r.u16()
        info['collation'] = r.take(5)
    elif t in (0xA5, 0xAD):
        info['size'] = r.u16()
    elif t in (0x23, 0x63):
        info['size'] = r.u32()
        info['collation'] = r.take(5)
    elif t == 0x22:
        info['size'] = r.u32()
    else:
        raise ValueError('type 0x%02X not understood' % t)
    return info


def type_name(info):
    t = info['code']
    size = info.get('size', info.get('fixed'))
    if t in (0x26, 0x38, 0x30, 0x34, 0x7F):
        return {1: 'tinyint', 2: 'smallint', 4: 'int', 8: 'bigint'}.get(size, 'int')
    if t in (0x32, 0x68):
        return 'bit'
    if t in (0x6D, 0x3E, 0x3B):
        return 'real' if size == 4 else 'float'
    if t in (0x6A, 0x37):
        return 'decimal(%d,%d)' % (info['precision'], info['scale'])
    if t in (0x6C, 0x3F):
        return 'numeric(%d,%d)' % (info['precision'], info['scale'])
    if t in (0x6E, 0x3C, 0x7A):
        return 'money'
    if t in (0x6F, 0x3D, 0x3A):
        return 'smalldatetime' if size == 4 else 'datetime'
    if t == 0x28:
        return 'date'
    if t == 0x29:
        return 'time(%d)' % info['scale']
    if t == 0x2A:
        return 'datetime2(%d)' % info['scale']
    if t == 0x2B:
        return 'datetimeoffset(%d)' % info['scale']
    if t == 0xE7:
        return 'nvarchar(max)' if size == 0xFFFF else 'nvarchar(%d)' % (size // 2)
    if t == 0xEF:
        return 'nchar(%d)' % (size // 2)
    if t == 0xA7:
        return 'varchar(max)' if size == 0xFFFF else 'varchar(%d)' % size
    if t == 0xAF:
        return 'char(%d)' % size
    if t == 0xA5:
        return 'varbinary(max)' if size == 0xFFFF else 'varbinary(%d)' % size
    if t == 0xAD:
        return 'binary(%d)' % size
    if t == 0x63:
        return 'ntext'
    if t == 0x23:
        return 'text'
    if t == 0x22:
        return 'image'
    if t == 0x24:
        return 'uniqueidentifier'
    return 'type 0x%02X' % t


def read_value(r, info):
    t = info['code']
    if 'fixed' in info:
        raw = r.take(info['fixed'])
        return decode_fixed(t, raw)
    if t in (0x26, 0x68, 0x6D, 0x6E, 0x6F, 0x24):
        n = r.u8()
        if n == 0:
            return None
        raw = r.take(n)
        if t == 0x26:
            return int.from_bytes(raw, 'little', signed=True)
        if t == 0x68:
            return bool(raw[0])
        if t == 0x6D:
            return struct.unpack('<f' if n == 4 else '<d', raw)[0]
        if t == 0x6E:
            v = int.from_bytes(raw[4:] + raw[:4], 'little', signed=True) if n == 8 else \
                int.from_bytes(raw, 'little', signed=True)
            return str(decimal.Decimal(v) / 10000)
        if t == 0x6F:
            return decode_fixed(0x3D if n == 8 else 0x3A, raw)
        return raw.hex()
    if t in (0x6A, 0x6C, 0x37, 0x3F):
        n = r.u8()
        if n == 0:
            return None
        raw = r.take(n)
        v = int.from_bytes(raw[1:], 'little')
        if raw[0] == 0:
            v = -v
        return str(decimal.Decimal(v).scaleb(-info['scale']))
    if t == 0x28:
        n = r.u8()
        if n == 0:
            return None
        days = int.from_bytes(r.take(3), 'little')
        return (datetime.date(1, 1, 1) + datetime.timedelta(days=days)).isoformat()
    if t in (0x29, 0x2A, 0x2B):
        n = r.u8()
        if n == 0:
            return None
        return r.take(n).hex()
    if t in (0xA7, 0xAF, 0xE7, 0xEF, 0xA5, 0xAD):
        if info['size'] == 0xFFFF:
            raw = read_plp(r)
        else:
            n = r.u16()
            raw = None if n == 0xFFFF else r.take(n)
        if raw is None:
            return None
        if t in (0xE7, 0xEF):
            return raw.decode('utf-16-le')
        if t in (0xA7, 0xAF):
            return raw.decode(codepage(info.get('collation')))
        return raw.hex()
    if t in (0x23, 0x63, 0x22):
        # In a request a text, ntext or image value is its length and its bytes.
        length = r.u32()
        if length == 0xFFFFFFFF:
            return None
        raw = r.take(length)
        if t == 0x63:
            return raw.decode('utf-16-le')
        if t == 0x23:
            return raw.decode(codepage(info.get('collation')))
        return raw.hex()
    raise ValueError('value of type 0x%02X not understood' % t)


def decode_fixed(t, raw):
    if t in (0x30,):
        return raw[0]
    if t in (0x34, 0x38, 0x7F):
        return int.from_bytes(raw, 'little', signed=True)
    if t == 0x32:
        return bool(raw[0])
    if t == 0x3B:
        return struct.unpack('<f', raw)[0]
    if t == 0x3E:
        return struct.unpack('<d', raw)[0]
    if t == 0x3D:
        days, ticks = struct.unpack('<iI', raw)
        return fmt_datetime(days_to_date(days) + datetime.timedelta(milliseconds=round(ticks * 10 / 3)))
    if t == 0x3A:
        days, minutes = struct.unpack('<HH', raw)
        return fmt_datetime(days_to_date(days) + datetime.timedelta(minutes=minutes))
    if t == 0x3C:
        v = int.from_bytes(raw[4:] + raw[:4], 'little', signed=True)
        return str(decimal.Decimal(v) / 10000)
    if t == 0x7A:
        return str(decimal.Decimal(int.from_bytes(raw, 'little', signed=True)) / 10000)
    return raw.hex()


def unplaceholder(sql):
    """The text with the driver's @P1, @P2 ... back as '?', outside quotes and comments."""
    out = []
    i, n = 0, len(sql)
    while i < n:
        c = sql[i]
        if c in "'\"[":
            close = ']' if c == '[' else c
            j = i + 1
            while j < n:
                if sql[j] == close:
                    if j + 1 < n and sql[j + 1] == close:
                        j += 2
                        continue
                    break
                j += 1
            out.append(sql[i:j + 1])
            i = j + 1
        elif sql.startswith('--', i):
            j = sql.find('\n', i)
            j = n if j < 0 else j
            out.append(sql[i:j])
            i = j
        elif sql.startswith('/*', i):
            j = sql.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(sql[i:j])
            i = j
        else:
            m = re.match(r'@P\d+\b', sql[i:])
            if m and (i == 0 or not (sql[i - 1].isalnum() or sql[i - 1] in '_@#')):
                out.append('?')
                i += m.end()
            else:
                out.append(c)
                i += 1
    return ''.join(out)


def declared_types(declaration):
    """'@P1 int OUTPUT,@P2 nvarchar(4000)' -> {'@P1': 'int', '@P2': 'nvarchar(4000)'}."""
    types = {}
    if not declaration:
        return types
    depth, part, parts = 0, '', []
    for c in declaration:
        if c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
        if c == ',' and depth == 0:
            parts.append(part)
            part = ''
        else:
            part += c
    parts.append(part)
    for p in parts:
        words = p.strip().split(None, 1)
        if len(words) == 2:
            t = re.sub(r'\s+(OUT|OUTPUT)\s*$', '', words[1].strip(), flags=re.I)
            types[words[0]] = t.replace(' ', '')
    return types


class Param:
    def __init__(self, name, output, info, value):
        self.name, self.output, self.info, self.value = name, output, info, value


def read_rpc(r):
    """One RPC of a request: (procedure name, [Param])."""
    n = r.u16()
    if n == 0xFFFF:
        proc_id = r.u16()
        name = PROC_IDS.get(proc_id, 'procid %d' % proc_id)
    else:
        name = r.ucs2(n)
    r.u16()  # option flags
    params = []
    while not r.at_end():
        if r.data[r.pos] in (0x80, 0xFF):  # the next RPC of a batch
            break
        pname = r.b_varchar()
        status = r.u8()
        info = read_type_info(r)
        value = read_value(r, info)
        params.append(Param(pname, bool(status & 1), info, value))
    return name, params


# ---------------------------------------------------------------------------------------------
# Writing replies

def ucs2(s):
    return s.encode('utf-16-le')


def b_varchar(s):
    return bytes([len(s)]) + ucs2(s)


def us_varchar(s):
    return struct.pack('<H', len(s)) + ucs2(s)


def envchange(kind, new, old):
    if kind in (7, 8, 9, 10):  # binary values
        body = bytes([kind, len(new)]) + new + bytes([len(old)]) + old
    else:
        body = bytes([kind]) + b_varchar(new) + b_varchar(old)
    return b'\xE3' + struct.pack('<H', len(body)) + body


def message_token(error, number, text, cls, state, proc=''):
    body = struct.pack('<iBB', number, state, cls) + us_varchar(text) + b_varchar(SERVER_NAME) + \
        b_varchar(proc) + struct.pack('<i', 1)
    return (b'\xAA' if error else b'\xAB') + struct.pack('<H', len(body)) + body


def done_token(token, status, count=0, curcmd=0xC1):
    return bytes([token]) + struct.pack('<HHQ', status, curcmd, count)


class ColType:
    """A column or parameter type the responder can send."""

    def __init__(self, declared):
        declared = declared.strip().lower().replace(' ', '')
        m = re.match(r'^(\w+)(?:\((\w+)(?:,(\d+))?\))?$', declared)
        if not m:
            raise ValueError('type not understood: ' + declared)
        self.base = m.group(1)
        self.a = m.group(2)
        self.b = m.group(3)
        self.declared = declared
        if self.base in ('decimal', 'numeric'):
            self.precision = int(self.a or 18)
            self.scale = int(self.b or 0)
        elif self.base in ('nvarchar', 'varchar', 'nchar', 'char'):
            self.length = 0xFFFF if (self.a or '').lower() == 'max' else int(self.a or 1)
        elif self.base not in ('int', 'bigint', 'smallint', 'tinyint', 'bit', 'float', 'real',
                               'datetime'):
            raise ValueError('type not supported: ' + declared)

    def type_info(self):
        b = self.base
        if b in ('int', 'bigint', 'smallint', 'tinyint'):
            return bytes([0x26, {'tinyint': 1, 'smallint': 2, 'int': 4, 'bigint': 8}[b]])
        if b == 'bit':
            return bytes([0x68, 1])
        if b == 'float':
            return bytes([0x6D, 8])
        if b == 'real':
            return bytes([0x6D, 4])
        if b in ('decimal', 'numeric'):
            return bytes([0x6A if b == 'decimal' else 0x6C, self.decimal_size(), self.precision,
                          self.scale])
        if b == 'datetime':
            return bytes([0x6F, 8])
        if b in ('nvarchar', 'nchar'):
            size = 0xFFFF if self.length == 0xFFFF else self.length * 2
            return bytes([0xE7 if b == 'nvarchar' else 0xEF]) + struct.pack('<H', size) + SERVER_COLLATION
        return bytes([0xA7 if b == 'varchar' else 0xAF]) + struct.pack('<H', self.length) + SERVER_COLLATION

    def decimal_size(self):
        p = self.precision
        return 5 if p <= 9 else 9 if p <= 19 else 13 if p <= 28 else 17

    def value(self, v):
        b = self.base
        if b in ('int', 'bigint', 'smallint', 'tinyint'):
            if v is None:
                return b'\x00'
            size = {'tinyint': 1, 'smallint': 2, 'int': 4, 'bigint': 8}[b]
            return bytes([size]) + int(v).to_bytes(size, 'little', signed=(b != 'tinyint'))
        if b == 'bit':
            return b'\x00' if v is None else b'\x01' + bytes([1 if v else 0])
        if b == 'float':
            return b'\x00' if v is None else b'\x08' + struct.pack('<d', float(v))
        if b == 'real':
            return b'\x00' if v is None else b'\x04' + struct.pack('<f', float(v))
        if b in ('decimal', 'numeric'):
            if v is None:
                return b'\x00'
            d = decimal.Decimal(str(v)).scaleb(self.scale).to_integral_value(decimal.ROUND_HALF_UP)
            size = self.decimal_size()
            return bytes([size, 0 if d < 0 else 1]) + int(abs(d)).to_bytes(size - 1, 'little')
        if b == 'datetime':
            if v is None:
                return b'\x00'
            d = datetime.datetime.fromisoformat(str(v).replace('T', ' '))
            delta = d - datetime.datetime(1900, 1, 1)
            ms = (delta.seconds * 1000) + delta.microseconds // 1000
            return b'\x08' + struct.pack('<iI', delta.days, round(ms * 3 / 10))
        if v is None:
            return b'\xFF\xFF' if self.length != 0xFFFF else b'\xFF' * 8
        # A varchar holds what its code page can: a letter it lacks was stored as "?" by the
        # server, as SQL Server converts Unicode text into a varchar column.
        raw = ucs2(str(v)) if b in ('nvarchar', 'nchar') else \
            str(v).encode(codepage(SERVER_COLLATION), errors='replace')
        if b in ('nchar', 'char'):
            width = self.length * (2 if b == 'nchar' else 1)
            raw = raw.ljust(width, b' \x00' if b == 'nchar' else b' ')[:width] if b == 'char' else \
                (raw + ucs2(' ') * self.length)[:width]
        if self.length == 0xFFFF:
            return struct.pack('<Q', len(raw)) + (struct.pack('<I', len(raw)) + raw if raw else b'') + \
                b'\x00\x00\x00\x00'
        return struct.pack('<H', len(raw)) + raw


def colmetadata(columns):
    out = [b'\x81', struct.pack('<H', len(columns))]
    for name, t in columns:
        out.append(struct.pack('<IH', 0, 0x0001) + t.type_info() + b_varchar(name))
    return b''.join(out)


def expand_template(value, n):
    if isinstance(value, str) and '{n}' in value:
        return value.replace('{n}', str(n))
    return value


# ---------------------------------------------------------------------------------------------
# Rules

def default_rules():
    """What the driver stack sends by itself, and the transaction manager."""
    datatype_columns = [['TYPE_NAME', 'nvarchar(128)'], ['DATA_TYPE', 'smallint'],
                        ['COLUMN_SIZE', 'int'], ['LITERAL_PREFIX', 'varchar(32)'],
                        ['LITERAL_SUFFIX', 'varchar(32)'], ['CREATE_PARAMS', 'varchar(32)'],
                        ['NULLABLE', 'smallint'], ['CASE_SENSITIVE', 'smallint'],
                        ['SEARCHABLE', 'smallint'], ['UNSIGNED_ATTRIBUTE', 'smallint'],
                        ['FIXED_PREC_SCALE', 'smallint'], ['AUTO_UNIQUE_VALUE', 'smallint'],
                        ['LOCAL_TYPE_NAME', 'nvarchar(128)'], ['MINIMUM_SCALE', 'smallint'],
                        ['MAXIMUM_SCALE', 'smallint'], ['SQL_DATA_TYPE', 'smallint'],
                        ['SQL_DATETIME_SUB', 'smallint'], ['NUM_PREC_RADIX', 'int'],
                        ['INTERVAL_PRECISION', 'smallint'], ['USERTYPE', 'smallint']]
    datetime_row = ['datetime', 93, 23, "'", "'", None, 1, 0, 3, None, 0, None, 'datetime', 3, 3,
                    9, 3, None, None, 12]
    return [
        {'name': 'set options',
         'match': r'\s*(SET\s+[^;]*?;?\s*)+', 'reply': []},
        {'name': 'use', 'kind': 'batch', 'match': r'\s*USE\s+\[?([^\]\s;]+)\]?\s*;?\s*',
         'reply': [{'database': '\\1'}]},
        {'name': 'type probe', 'match': r'(exec\s+)?sp_datatype_info.*',
         'reply': [{'result': {'columns': datatype_columns, 'rows': [datetime_row]}}]},
        {'name': 'unicode probe', 'kind': 'batch', 'match': r"select\s+'test'",
         'reply': [{'result': {'columns': [['', 'varchar(4)']], 'rows': [['test']]}}]},
        {'name': 'version probe', 'match': r'select\s+@@version.*',
         'reply': [{'result': {'columns': [['', 'nvarchar(128)']],
                               'rows': [['Microsoft SQL Server 2019 (TDS responder)']]}}]},
        {'name': 'spid probe', 'match': r'select\s+@@spid.*',
         'reply': [{'result': {'columns': [['', 'smallint']], 'rows': [[51]]}}]},
        {'name': 'trancount', 'match': r'select\s+@@trancount.*',
         'reply': [{'result': {'columns': [['', 'int']], 'rows': [[0]]}}]},
        {'name': 'code page',
         'match': r"SELECT\s+CONVERT\(int,\s*COLLATIONPROPERTY\(.*'CodePage'\)\)\s+AS\s+CP",
         'reply': [{'result': {'columns': [['CP', 'int']], 'rows': [[CODE_PAGE]]}}]},
        {'name': 'collation', 'match': r"SELECT\s+DATABASEPROPERTYEX\(DB_NAME\(\),\s*'Collation'\).*",
         'reply': [{'result': {'columns': [['', 'nvarchar(128)']], 'rows': [[COLLATION_NAME]]}}]},
        {'name': 'application lock', 'match': r'.*\bsp_getapplock\b.*', 'reply': [{'applock': True}]},
        {'name': 'transaction', 'kind': 'tm', 'match': r'TM_\w+', 'reply': []},
        {'name': 'transaction text', 'kind': 'batch',
         'match': r'\s*(IF\s+@@TRANCOUNT\s*>\s*\d+\s+)?(BEGIN|COMMIT|ROLLBACK)(\s+(TRAN|TRANSACTION|WORK))?'
                  r'(\s+BEGIN\s+TRAN(SACTION)?)?\s*;?\s*',
         'reply': []},
    ]


class Rules:
    def __init__(self, path):
        text = ''
        if path and os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                text = f.read()
        loaded = json.loads(text) if text.strip() else []
        if isinstance(loaded, dict):
            loaded = loaded.get('rules', [])
        self.user = loaded
        self.defaults = default_rules()
        self.used = {}
        self.lock = threading.Lock()
        for rule in self.user + self.defaults:
            if 'match' in rule:
                rule['_re'] = re.compile(rule['match'], re.I | re.S)

    def find(self, kind, sql):
        text = sql.strip()
        with self.lock:
            for index, rule in enumerate(self.user):
                m = self._matches(rule, kind, text)
                if m is None:
                    continue
                times = rule.get('times')
                if times is not None and self.used.get(index, 0) >= times:
                    continue
                self.used[index] = self.used.get(index, 0) + 1
                return rule, rule.get('name', index), m
            for rule in self.defaults:
                m = self._matches(rule, kind, text)
                if m is not None:
                    return rule, 'default:' + rule['name'], m
        return None, None, None

    def find_login(self, database):
        """The first login rule whose text matches the database a login asks for."""
        with self.lock:
            for index, rule in enumerate(self.user):
                if rule.get('kind') != 'login':
                    continue
                m = self._matches(rule, 'login', database or '')
                if m is None:
                    continue
                times = rule.get('times')
                if times is not None and self.used.get(index, 0) >= times:
                    continue
                self.used[index] = self.used.get(index, 0) + 1
                return rule, rule.get('name', index)
        return None, None

    @staticmethod
    def _matches(rule, kind, text):
        if rule.get('kind') and rule['kind'] != kind:
            return None
        if 'sql' in rule:
            return True if rule['sql'].strip() == text else None
        if '_re' in rule:
            return rule['_re'].fullmatch(text)
        return None


# ---------------------------------------------------------------------------------------------
# One connection

class Connection:
    def __init__(self, server, sock, number):
        self.server = server
        self.sock = sock
        self.number = number
        self.log = server.log
        self.packet_size = 4096
        self.packet_id = 1
        self.inbuf = b''
        self.pending = []        # complete client messages not yet handled: (type, payload)
        self.partial = {}        # type -> payload of a message still arriving
        self.attention = False
        self.database = 'master'
        self.handles = {}        # prepared handle -> (sql, declaration)
        self.next_handle = 1
        self.transaction = 0
        self.next_transaction = 1
        self.closed_by = None

    # --- socket ---------------------------------------------------------------------------

    def _receive(self, timeout):
        """Waits up to timeout for data from the client and queues what arrives."""
        if self.server.stopping.is_set():
            raise Stop('time limit')
        ready, _, _ = select.select([self.sock], [], [], timeout)
        if not ready:
            return False
        data = self.sock.recv(65536)
        if not data:
            self.closed_by = self.closed_by or 'client'
            raise Stop('client closed')
        self.inbuf += data
        while len(self.inbuf) >= 8:
            ptype, status, length = struct.unpack('>BBH', self.inbuf[:4])
            if length < 8:
                raise Stop('bad packet')
            if len(self.inbuf) < length:
                break
            payload, self.inbuf = self.inbuf[8:length], self.inbuf[length:]
            if ptype == PKT_ATTENTION:
                self.attention = True
                continue
            self.partial[ptype] = self.partial.get(ptype, b'') + payload
            if status & 0x01:
                self.pending.append((ptype, self.partial.pop(ptype)))
        return True

    def next_message(self):
        while not self.pending:
            if self.attention:
                return PKT_ATTENTION, b''
            self._receive(0.5)
        return self.pending.pop(0)

    def _send_raw(self, data):
        view = memoryview(data)
        while view:
            if self.server.stopping.is_set():
                raise Stop('time limit')
            readable, writable, _ = select.select([self.sock], [self.sock], [], 0.5)
            if readable:
                self._receive(0)
            if writable:
                try:
                    sent = self.sock.send(view)
                except (BrokenPipeError, ConnectionResetError):
                    self.closed_by = self.closed_by or 'client'
                    raise Stop('client closed')
                view = view[sent:]

    def send_packet(self, payload, last):
        header = struct.pack('>BBHHBB', PKT_REPLY, 0x01 if last else 0x00, len(payload) + 8,
                             50 + self.number, self.packet_id, 0)
        self.packet_id = (self.packet_id + 1) % 256
        self._send_raw(header + payload)

    def wait(self, seconds):
        """Pauses, watching for an ATTENTION; True when one arrived."""
        end = time.monotonic() + seconds
        while not self.attention:
            left = end - time.monotonic()
            if left <= 0:
                return False
            self._receive(min(left, 0.5))
        return True

    # --- the life of a connection ---------------------------------------------------------

    def run(self):
        self.log.write(self.number, 'connect')
        try:
            ptype, payload = self.next_message()
            if ptype == PKT_PRELOGIN:
                self.prelogin()
                ptype, payload = self.next_message()
            if ptype != PKT_LOGIN7:
                raise Stop('no login')
            self.login(payload)
            while True:
                ptype, payload = self.next_message()
                if ptype == PKT_ATTENTION:
                    self.acknowledge_attention()
                elif ptype in (PKT_BATCH, PKT_RPC, PKT_TM):
                    self.request(ptype, payload)
                else:
                    raise Stop('packet type %d' % ptype)
        except Stop:
            pass
        except (OSError, ValueError) as e:
            self.log.write(self.number, 'fault', text=str(e))
        finally:
            self.server.release_locks(self.number)
            try:
                self.sock.close()
            except OSError:
                pass
            self.log.write(self.number, 'disconnect', by=self.closed_by or 'client')

    def prelogin(self):
        options = [(0x00, bytes([15, 0, 0x07, 0xD0, 0, 0])),  # version 15.0.2000
                   (0x01, b'\x02'),                          # encryption not supported
                   (0x02, b'\x00'),                          # instance: ok
                   (0x03, b''),                              # thread id
                   (0x04, b'\x00')]                          # no MARS
        head_len = len(options) * 5 + 1
        head, body = b'', b''
        for token, data in options:
            head += struct.pack('>BHH', token, head_len + len(body), len(data))
            body += data
        self.send_packet(head + b'\xFF' + body, True)

    def login(self, payload):
        r = Reader(payload)
        r.u32()
        tds_version = r.u32()
        packet_size = r.u32()
        r.take(12)
        r.take(3)
        flags3 = r.u8()
        r.take(8)

        def field(offset):
            ib, cch = struct.unpack('<HH', payload[offset:offset + 4])
            return payload[ib:ib + cch * 2].decode('utf-16-le', 'replace')

        user, app, language, database = field(40), field(48), field(64), field(68)
        if 512 <= packet_size <= 32767:
            self.packet_size = packet_size
        self.log.write(self.number, 'login', user=user, database=database, app=app,
                       tds_version='0x%08X' % tds_version, packet_size=self.packet_size)
        refusal, refusal_name = self.server.rules.find_login(database)
        if refusal is not None:
            # Refused as SQL Server refuses a login: its messages, a DONE with the error flag, and
            # the connection closed.
            self.log.write(self.number, 'login-refused', rule=refusal_name, database=database)
            out = b''
            for item in refusal.get('reply', []):
                if 'error' in item or 'info' in item:
                    error = 'error' in item
                    out += message_token(error, int(item.get('number', 18456)), item['error' if error else 'info'],
                                         int(item.get('class', 14 if error else 0)), int(item.get('state', 1)))
            self.send_message(out + done_token(0xFD, DONE_ERROR, 0, 0))
            self.closed_by = 'responder'
            raise Stop('login refused')
        self.database = database or 'master'
        out = [envchange(1, self.database, 'master'),
               message_token(False, 5701, "Changed database context to '%s'." % self.database, 0, 2),
               envchange(7, SERVER_COLLATION, b''),
               envchange(2, language or 'us_english', ''),
               message_token(False, 5703, "Changed language setting to %s." % (language or 'us_english'), 0, 1)]
        prog = b_varchar('Microsoft SQL Server')
        body = b'\x01' + struct.pack('>I', TDS74) + prog + bytes([15, 0, 0x07, 0xD0])
        out.append(b'\xAD' + struct.pack('<H', len(body)) + body)
        if flags3 & 0x10:
            out.append(b'\xAE\xFF')  # no features acknowledged
        out.append(envchange(4, str(self.packet_size), '4096'))
        out.append(done_token(0xFD, 0, 0, 0))
        self.send_message(b''.join(out))

    def send_message(self, data):
        size = self.packet_size - 8
        for i in range(0, max(len(data), 1), size):
            chunk = data[i:i + size]
            self.send_packet(chunk, i + size >= len(data))

    def ignore_attention_now(self):
        self.attention = False
        self.log.write(self.number, 'attention', acknowledged=False)

    def acknowledge_attention(self):
        self.attention = False
        self.log.write(self.number, 'attention', acknowledged=True)
        self.send_message(done_token(0xFD, DONE_ATTN, 0, 0))

    # --- requests -------------------------------------------------------------------------

    def request(self, ptype, payload):
        r = Reader(payload)
        entry = {'database': self.database}
        outputs = []          # (ordinal, Param) of the output parameters
        handle_out = None     # a prepared handle to hand back first
        if ptype == PKT_BATCH:
            entry['transaction'] = skip_all_headers(r)
            kind, sql = 'batch', r.take(len(payload) - r.pos).decode('utf-16-le')
            entry.update(sql=sql.strip(), params=[], types=[])
        elif ptype == PKT_TM:
            kind = 'tm'
            entry['transaction'] = skip_all_headers(r)
            request = r.u16()
            name = {5: 'TM_BEGIN_XACT', 7: 'TM_COMMIT_XACT', 8: 'TM_ROLLBACK_XACT'}.get(
                request, 'TM_%d' % request)
            cont = False
            if request in (7, 8) and not r.at_end():
                r.b_varchar()
                if not r.at_end():
                    cont = bool(r.u8() & 1)
            entry.update(sql=name, params=[], types=[], request=name, **{'continue': cont})
        else:
            kind = 'rpc'
            entry['transaction'] = skip_all_headers(r)
            proc, params = read_rpc(r)
            entry['proc'] = proc
            layout = RPC_LAYOUTS.get(proc)
            if layout is None:  # a procedure called by name: its own parameters
                sql, values, types = proc, params, [type_name(p.info) for p in params]
                base = 0
            else:
                def at(key):
                    i = layout.get(key)
                    return params[i].value if i is not None and i < len(params) else None
                if 'handle_in' in layout:
                    handle = at('handle_in')
                    text, declaration = self.handles.get(handle, ('', ''))
                    entry['handle'] = handle
                    if proc in ('sp_unprepare', 'sp_cursorclose', 'sp_cursorunprepare'):
                        event = 'rpc'
                        if proc == 'sp_unprepare':
                            self.handles.pop(handle, None)
                            event = 'unprepare'
                        self.log.write(self.number, event, proc=proc, handle=handle, sql=unplaceholder(text))
                        self.send_message(self.rpc_end([], [], None, 0))
                        return
                else:
                    text, declaration = at('text') or '', at('decl') or ''
                base = layout.get('values', len(params))
                values = params[base:]
                declared = declared_types(declaration)
                types = [declared.get(p.name, type_name(p.info)) for p in values]
                sql = unplaceholder(text)
                if 'handle_out' in layout:
                    handle_out = (layout['handle_out'], params[layout['handle_out']], self.next_handle)
                    self.handles[self.next_handle] = (text, declaration)
                    entry['handle'] = self.next_handle
                    self.next_handle += 1
            outputs = [(base + i, p) for i, p in enumerate(values) if p.output]
            entry.update(sql=sql.strip(), params=[p.value for p in values], types=types,
                         outputs=[i for i, p in enumerate(values) if p.output])
            if proc == 'sp_prepare':
                entry['prepare'] = True
                self.log.write(self.number, 'rpc', rule=None, **entry)
                self.send_message(self.rpc_end([], [], handle_out, None))
                return
            if proc.startswith('sp_cursor'):
                # A server cursor only for statements without rows (Qt opens one for its own
                # SET statement): they run directly, as SQL Server says.
                cursor_outputs = [(i, p) for i, p in enumerate(params[:base]) if p.output]
                rule, rule_name, match = self.server.rules.find(kind, entry['sql'])
                self.log.write(self.number, kind, rule=rule_name, **entry)
                items = (rule or {}).get('reply', [])
                if rule is None:
                    items = [{'error': 'No rule for: ' + entry['sql'], 'number': 50000}]
                elif any('result' in i for i in items):
                    items = [{'error': 'Server cursors are not supported by the responder: ' +
                              entry['sql'], 'number': 16937}]
                else:
                    items = [{'info': 'Executing SQL directly; no cursor.', 'number': 16954,
                              'class': 10}] + items
                values_back = [0 if (p.name.lower() in ('', '@cursor') and i == layout.get('cursor'))
                               else p.value for i, p in cursor_outputs]
                self.reply(kind, rule or {}, items + [{'output': values_back}], match,
                           cursor_outputs, None)
                return

        rule, rule_name, match = self.server.rules.find(kind, entry['sql'])
        self.log.write(self.number, kind, rule=rule_name, **entry)
        if rule is None:
            items = [{'error': 'No rule for: ' + entry['sql'], 'number': 50000}]
            rule = {}
        else:
            items = rule.get('reply', [])
        if kind == 'tm':
            self.transaction_reply(entry, rule, items)
            return
        self.reply(kind, rule, items, match, outputs, handle_out)

    def transaction_reply(self, entry, rule, items):
        tokens = []
        if not any('error' in i for i in items):
            if entry['sql'] == 'TM_BEGIN_XACT':
                self.transaction = self.next_transaction
                self.next_transaction += 1
                tokens.append(envchange(8, struct.pack('<Q', self.transaction), b''))
            elif self.transaction:
                old = struct.pack('<Q', self.transaction)
                tokens.append(envchange(9 if entry['sql'] == 'TM_COMMIT_XACT' else 10, b'', old))
                self.transaction = 0
                self.server.release_locks(self.number)
                if entry.get('continue'):
                    self.transaction = self.next_transaction
                    self.next_transaction += 1
                    tokens.append(envchange(8, struct.pack('<Q', self.transaction), b''))
            elif entry['sql'] == 'TM_COMMIT_XACT':
                items = items + [{'error': 'The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.',
                                  'number': 3902}]
            elif entry['sql'] == 'TM_ROLLBACK_XACT':
                # As SQL Server answers a rollback after it has rolled the transaction back itself.
                items = items + [{'error': 'The ROLLBACK TRANSACTION request has no corresponding BEGIN '
                                           'TRANSACTION.', 'number': 3903}]
        self.reply('tm', rule, items, None, [], None, prefix=b''.join(tokens))

    def server_rollback(self):
        """The server rolls the connection's transaction back by itself (a deadlock victim)."""
        if not self.transaction:
            return b''
        old = struct.pack('<Q', self.transaction)
        self.transaction = 0
        self.server.release_locks(self.number)
        return envchange(10, b'', old)

    def applock(self, text):
        """sp_getapplock as the module calls it: the resource named, exclusive, owned by the
        transaction, waiting at most @LockTimeout ms. Returns its return code."""
        m = re.search(r"N'([^']*)'\s*\+\s*DB_NAME\(\)", text)
        resource = (m.group(1) + self.database) if m else \
            (re.search(r"@Resource\s*=\s*N?'([^']*)'", text) or [None, 'resource'])[1]
        t = re.search(r'@LockTimeout\s*=\s*(-?\d+)', text)
        timeout_ms = int(t.group(1)) if t else -1
        if not self.transaction:
            self.log.write(self.number, 'applock', resource=resource, result=-999)
            return -999
        result = self.server.take_lock(resource, self.number, timeout_ms, lambda: self.attention)
        self.log.write(self.number, 'applock', resource=resource, result=result)
        return result

    def rpc_end(self, outputs, values, handle_out, status):
        out = b''
        if status is not None:
            out += b'\x79' + struct.pack('<i', status)
        if handle_out:
            out += return_value(handle_out[0], handle_out[1].name, ColType('int'), handle_out[2])
        for (ordinal, p), v in zip(outputs, values):
            out += return_value(ordinal, p.name, param_coltype(p), v)
        return out + done_token(0xFE, 0, 0, 0)

    def reply(self, kind, rule, items, match, outputs, handle_out, prefix=b''):
        """Sends the reply items; DONE tokens get their flags once the next item is known."""
        rpc = kind == 'rpc'
        ignore_attention = bool(rule.get('ignore_attention'))
        writer = ReplyWriter(self)
        writer.add(prefix)
        error_since_done = False
        pending_done = None   # (token bytes without status, status, count)
        returned = False
        status_sent = False

        def flush_done(more):
            nonlocal pending_done
            if pending_done is not None:
                token, status, count = pending_done
                writer.add(done_token(token, status | (DONE_MORE if more else 0), count))
                pending_done = None

        def add_done(count=None):
            nonlocal pending_done, error_since_done
            flush_done(True)
            status = (DONE_COUNT if count is not None else 0) | (DONE_ERROR if error_since_done else 0)
            pending_done = (0xFF if rpc else 0xFD, status, count or 0)
            error_since_done = False

        for item in items:
            if writer.stopped(ignore_attention):
                break
            if 'result' in item:
                flush_done(True)
                res = item['result']
                cols = [(name, ColType(t)) for name, t in res['columns']]
                writer.add(colmetadata(cols))
                count = 0
                drop_after = res.get('drop_after')
                for row in result_rows(res):
                    if drop_after is not None and count >= int(drop_after):
                        self.drop(writer)
                    writer.add(b'\xD1' + b''.join(t.value(v) for (_, t), v in zip(cols, row)))
                    count += 1
                    if writer.stopped(ignore_attention):
                        break
                if writer.stopped(ignore_attention):
                    break
                add_done(count)
            elif 'count' in item:
                add_done(int(item['count']))
            elif 'info' in item or 'error' in item:
                flush_done(True)
                error = 'error' in item
                writer.add(message_token(error, int(item.get('number', 50000)),
                                         substitute(item['error' if error else 'info'], match),
                                         int(item.get('class', 16 if error else 0)),
                                         int(item.get('state', 1))))
                error_since_done = error_since_done or error
            elif 'output' in item:
                flush_done(True)
                if rpc and not status_sent:  # SQL Server sends the status first
                    writer.add(b'\x79' + struct.pack('<i', 0))
                    status_sent = True
                writer.add(self.outputs_tokens(outputs, item['output'], handle_out))
                returned = True
            elif 'proc_end' in item:
                # A procedure called inside the request ends: its status and DONEPROC.
                flush_done(True)
                writer.add(b'\x79' + struct.pack('<i', int(item.get('status', 0))))
                status = DONE_MORE | (DONE_ERROR if error_since_done else 0)
                writer.add(done_token(0xFE, status, 0))
                error_since_done = False
            elif 'return_status' in item:
                flush_done(True)
                writer.add(b'\x79' + struct.pack('<i', int(item['return_status'])))
                status_sent = True
            elif 'database' in item:
                flush_done(True)
                name = substitute(item['database'], match)
                writer.add(envchange(1, name, self.database))
                writer.add(message_token(False, 5701, "Changed database context to '%s'." % name, 0, 1))
                self.database = name
            elif 'delay' in item:
                flush_done(True)
                writer.flush()
                if self.wait(float(item['delay'])):
                    if not ignore_attention:
                        break
                    self.ignore_attention_now()
            elif 'stall' in item:
                flush_done(True)
                writer.flush()
                # Only an ATTENTION the rule does not ignore, a disconnect or the time limit end it.
                while True:
                    if self.wait(3600):
                        if not ignore_attention:
                            break
                        self.ignore_attention_now()
                break
            elif 'drop' in item:
                flush_done(True)
                self.drop(writer)
            elif 'applock' in item:
                flush_done(True)
                code = self.applock(match.string if match not in (None, True) else '')
                cols = [('R', ColType('int'))]
                writer.add(colmetadata(cols) + b'\xD1' + cols[0][1].value(code))
                add_done(1)
            elif 'rollback' in item:
                flush_done(True)
                writer.add(self.server_rollback())
            elif 'progress' in item:
                # A restore's or backup's progress: "N percent processed." every interval.
                flush_done(True)
                p = item['progress']
                step, interval = int(p.get('step', 10)), float(p.get('interval', 0.5))
                stopped = False
                for pct in range(step, 101, step):
                    writer.add(message_token(False, 3211, '%d percent processed.' % pct, 0, 1))
                    writer.flush()
                    if self.wait(interval):
                        if not ignore_attention:
                            stopped = True
                            break
                        self.ignore_attention_now()
                if stopped:
                    break
        if self.attention and not ignore_attention:
            if rule.get('attention') == 'reply-then-done' and not writer.started:
                # The other framing of an early cancel: the request's reply ends first, empty,
                # and the acknowledgement follows as a message of its own.
                writer.buf.clear()
                writer.add(done_token(0xFE if rpc else 0xFD, 0, 0, 0))
                writer.finish()
            else:
                writer.end_for_attention()
            self.acknowledge_attention()
            return
        if rpc:
            flush_done(True)
            end = b''
            if not status_sent:
                end += b'\x79' + struct.pack('<i', 0)
            if not returned:
                end += self.outputs_tokens(outputs, [p.value for _, p in outputs], handle_out)
            status = DONE_ERROR if error_since_done else 0
            writer.add(end + done_token(0xFE, status, 0, 0))
        else:
            if pending_done is None or error_since_done:
                add_done(None)
            flush_done(False)
        writer.finish()

    def drop(self, writer):
        """Sends what is ready and closes the connection, as a server that went away."""
        writer.flush()
        self.closed_by = 'responder'
        self.sock.shutdown(socket.SHUT_RDWR)
        raise Stop('dropped')

    def outputs_tokens(self, outputs, values, handle_out):
        """RETURNVALUEs in ordinal order: a prepared handle (ordinal 0) comes first."""
        out = b''
        if handle_out:
            out += return_value(handle_out[0], handle_out[1].name, ColType('int'), handle_out[2])
        for (ordinal, p), v in zip(outputs, values):
            out += return_value(ordinal, p.name, param_coltype(p), v)
        return out


def substitute(text, match):
    if match is None or match is True:
        return text
    return match.expand(text) if '\\' in text else text


def result_rows(res):
    if 'generate' in res:
        g = res['generate']
        template = g['row']
        for n in range(1, int(g['count']) + 1):
            yield [expand_template(v, n) for v in template]
    else:
        for row in res.get('rows', []):
            yield row


def param_coltype(p):
    """The type an output parameter goes back in: as it came, or text for types not sent here."""
    try:
        return ColType(type_name(p.info))
    except ValueError:
        return ColType('nvarchar(4000)')


def return_value(ordinal, name, coltype, value):
    return b'\xAC' + struct.pack('<H', ordinal) + b_varchar(name) + b'\x01' + \
        struct.pack('<IH', 0, 0x0001) + coltype.type_info() + coltype.value(value)


class ReplyWriter:
    """Collects the tokens of one reply and sends them in packets as they fill."""

    def __init__(self, conn):
        self.conn = conn
        self.buf = bytearray()
        self.started = False

    def add(self, data):
        self.buf += data
        size = self.conn.packet_size - 8
        while len(self.buf) > size:
            chunk = bytes(self.buf[:size])
            del self.buf[:size]
            self.conn.send_packet(chunk, False)
            self.started = True

    def stopped(self, ignore_attention):
        if self.conn.attention and ignore_attention:
            self.conn.ignore_attention_now()
        return self.conn.attention

    def flush(self):
        if self.buf:
            self.conn.send_packet(bytes(self.buf), False)
            self.buf.clear()
            self.started = True

    def end_for_attention(self):
        # A message that was begun ends properly before the acknowledgement follows.
        if self.started or self.buf:
            self.conn.send_packet(bytes(self.buf), True)
            self.buf.clear()

    def finish(self):
        self.conn.send_packet(bytes(self.buf), True)
        self.buf.clear()


# ---------------------------------------------------------------------------------------------
# Server

class Server:
    def __init__(self, port, rules, log, time_limit):
        self.rules = rules
        self.log = log
        self.stopping = threading.Event()
        self.deadline = time.monotonic() + time_limit
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(('127.0.0.1', port))
        self.listener.listen(16)
        self.connections = []
        self.count = 0
        self.locks = {}          # application lock resource -> connection number holding it
        self.lock_changed = threading.Condition()

    def take_lock(self, resource, conn, timeout_ms, cancelled):
        """0 granted at once, 1 granted after waiting, -1 timed out, -2 cancelled."""
        end = None if timeout_ms < 0 else time.monotonic() + timeout_ms / 1000.0
        waited = False
        with self.lock_changed:
            while self.locks.get(resource, conn) != conn:
                if cancelled():
                    return -2
                left = 0.2 if end is None else min(0.2, end - time.monotonic())
                if left <= 0 or self.stopping.is_set():
                    return -1
                waited = True
                self.lock_changed.wait(left)
            self.locks[resource] = conn
        return 1 if waited else 0

    def release_locks(self, conn):
        with self.lock_changed:
            for r in [r for r, c in self.locks.items() if c == conn]:
                del self.locks[r]
            self.lock_changed.notify_all()

    def serve(self):
        print('listening', flush=True)
        while time.monotonic() < self.deadline:
            ready, _, _ = select.select([self.listener], [], [], min(0.5, max(0.0, self.deadline - time.monotonic())))
            if not ready:
                continue
            sock, _ = self.listener.accept()
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self.count += 1
            conn = Connection(self, sock, self.count)
            thread = threading.Thread(target=conn.run, daemon=True)
            self.connections.append((conn, thread))
            thread.start()
        self.stopping.set()
        self.log.write(0, 'time-limit')
        for conn, thread in self.connections:
            conn.closed_by = conn.closed_by or 'responder'
            try:
                conn.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        for conn, thread in self.connections:
            thread.join(2)


def main():
    parser = argparse.ArgumentParser(description='A TDS 7.4 responder for tests.')
    parser.add_argument('--port', type=int, required=True)
    parser.add_argument('--rules', required=True)
    parser.add_argument('--log', required=True)
    parser.add_argument('--time-limit', type=float, default=60.0)
    parser.add_argument('--collation', default='Slovak_CI_AS', choices=sorted(COLLATIONS))
    args = parser.parse_args()
    set_collation(args.collation)
    server = Server(args.port, Rules(args.rules), Log(args.log), args.time_limit)
    server.serve()
    sys.stdout.flush()
    os._exit(0)


if __name__ == '__main__':
    main()
