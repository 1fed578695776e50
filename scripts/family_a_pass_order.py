#!/usr/bin/env python3
"""Read and write sets of the family A evaluation pass; the fixpoint memos' keys checked against them.

This script reads the pass's sources through clang's JSON syntax tree and works out, for every step
of the pass in order (the combinational blocks split into their module calls, the pass's own
stretches of clocked logic split into their statements), the signals it reads and writes, through
member calls, reference and pointer parameters (an array handed to a function as a pointer is
accessed wherever the callee accesses the parameter), local references, local lambdas, lambdas
handed to a function that calls them (a fixpoint memo's key and run) and template
instances (clock nets by their position; the bits of a packed array where `chip::set_field` and its
kin or an element's index name them by constants, `array.[lo:hi]`; other arrays whole). It uses the
same method as family_b_pass_order.py. The visitor is checked on a fixture first (SELFTEST lines,
exit status 1; `--self-test` runs that alone).

The check (exit status 1 on a hole): every fixpoint memo of the pass (`run_unless_fixed` call sites,
and the hand-written memo of HAND_MEMOS) skips its functions while its part and its key stand where
a run that changed nothing left them, so every field those functions read or write must be in the
part (the module's base of the store the memo holds) or read by the key function. A field in
neither is named as a MEMO line. The memos in use are listed with "complete".

Also checked (exit status 1 on a gap): every writer of an input of the ports' calls that the ports'
rest bit leaves out clears the bit (REST_LEFT_OUT; a REST line names the writers that do not).
And: a gather left out while its mark bit stands (MARKED_GATHERS:
the ports' request sources, the drive's terms, the port multiplexer's minor terms) has every input
stored through its mark helper. A function of the pass
sources that assigns an input of the gather directly, or hands it as a writable reference to another
function, is named on a MARK line.

Reported for a repeat test, which family A does not have yet (its evaluation ends with a pass that
confirms that nothing changed), and not failing: the signals read where a later step still writes
them (the snapshot each read would need), the after-combinational lists, and the reads no single
snapshot can place (UNPLACED). The step dump (PASS_ORDER_DUMP) feeds family_a_osc_edge.py.

A step is clocked when an edge test guards it (it cannot run in a pass without edges), mixed when
it runs always but tests an edge inside (it may write or not), combinational otherwise. Run it after
adding, moving or changing a step of the family A pass or a memo's key:

    python3 scripts/family_a_pass_order.py [build|--self-test]     # needs clang++; exit status 1 on a memo hole

(build: the KELTO_A_BUILD value, 2 by default; 1 analyses kelto_a1. PASS_ORDER_AST=<dir> keeps the
syntax trees in <dir> and reuses them on the next run.) Beside the dump it writes what the run read
(PASS_ORDER_DUMP + '.inputs.json': every project file clang and the script read, with its sha256),
from which family_a_osc_edge.py --write writes the manifest of its inputs beside the lists
(scripts/generated_lists.py).
"""
import collections, functools, json, os, re, shutil, signal, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

import generated_lists

# Every project file a run reads, from here on (the generated lists' digests; PASS_ORDER_DUMP + '.inputs.json').
READS = generated_lists.track()

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FUNC_KINDS = {'FunctionDecl', 'CXXMethodDecl', 'CXXConstructorDecl'}
CAST_THROUGH = ('NoOp', 'ArrayToPointerDecay', 'UncheckedDerivedToBase', 'DerivedToBase')
EDGE_CALLS = {'rise', 'fall', 'tested_net', 'tested_before', 'edge'}
IGNORED_CALLEES = {'operator()', 'record_block'}
# Fields of the schedule's own bookkeeping (edge copies, change test, test seams).
BOOKKEEPING = ('clk_net_prev', 'clk_net_prev2', 'clk_net_chg', 'm_blockLog', 'm_repeat', 'm_repeatCheck',
               'clock_nets_driven')


def load(path):
    s = open(path).read()
    dec = json.JSONDecoder()
    i, out, n = 0, [], len(s)
    while i < n:
        while i < n and s[i].isspace():
            i += 1
        if i >= n:
            break
        if s[i] != '{':
            j = s.find('\n', i)
            i = n if j < 0 else j + 1
            continue
        obj, i = dec.raw_decode(s, i)
        out.append(obj)
    return out


# ---- clock nets: group field -> position range (family_a/clock_gating/nets.h)
def net_groups():
    text = open(os.path.join(ROOT, 'family_a/clock_gating/nets.h')).read()
    block = text[text.index('namespace net_base {'):]
    block = block[:block.index('}')]
    base = [(m.group(1), int(m.group(2))) for m in re.finditer(r'(\w+) = (\d+),', block)]
    count = int(re.search(r'kClockNetCount = (\d+);', text).group(1))
    groups = {}
    for i, (name, b) in enumerate(base):
        end = base[i + 1][1] if i + 1 < len(base) else count
        groups[name] = (b, end - b)
    return groups, count


GROUPS, NET_COUNT = net_groups()


def net_field(n):
    return 'net:%d' % n


# ---- bit ranges of packed values: a path ends in `[lo:hi]` (bits lo to hi - 1) where an access names
# its bits by constants: `chip::set_field(words, lsb, width, v)` and its kin, an element of an array of
# integers by a constant index. Two ranges of one field conflict only where they overlap; a path
# without a range is the whole field.
def bit_range(lo, width):
    return '[%d:%d]' % (lo, lo + width)


def range_of(part):
    m = re.fullmatch(r'\[(\d+):(\d+)\]', part)
    return (int(m.group(1)), int(m.group(2))) if m else None


def unranged(f):
    """A field path without its bit ranges (the whole field)."""
    return '.'.join(p for p in f.split('.') if not p.startswith('['))


def whole_path(path):
    return tuple(p for p in path if not p.startswith('['))


# The chip's accessors of fields of wide values (chip_common/wide_bits.h): name -> (mode, whether a
# width argument follows the low bit; without one the field is one bit).
WIDE_FIELD_CALLS = {'get_field': ('R', True), 'set_field': ('W', True), 'get_bit': ('R', False), 'set_bit': ('W', False)}
# Bits per element of an array of these types, for an element named by a constant index.
ELEMENT_BITS = {'uint8_t': 8, 'uint16_t': 16, 'uint32_t': 32, 'uint64_t': 64, 'int8_t': 8, 'int16_t': 16,
                'int32_t': 32, 'int64_t': 64, 'bool': 8, 'unsigned char': 8, 'unsigned short': 16, 'unsigned int': 32}


# ---- per translation unit: ids of functions, enum constants and constant variables
class Unit:
    def __init__(self):
        self.mangled = {}   # decl id -> mangled name
        self.consts = {}    # decl id -> node (EnumConstantDecl value or VarDecl init)
        self.enum_vals = {}


def index_unit(objs):
    u = Unit()
    def walk(n):
        if not isinstance(n, dict):
            return
        k = n.get('kind')
        if k in FUNC_KINDS and 'id' in n:
            # A template instance shows twice: inside the class with its mangled name, and again
            # without it under the template's out-of-class definition; keep the mangled name, or
            # every instance would resolve to the template's own body.
            if n.get('mangledName') or n['id'] not in u.mangled:
                u.mangled[n['id']] = n.get('mangledName') or n.get('name')
        elif k == 'EnumDecl':
            v = -1
            for c in n.get('inner', []) or []:
                if c.get('kind') != 'EnumConstantDecl':
                    continue
                init = c.get('inner')
                if init:
                    e = const_eval(init[0], u)
                    v = e if e is not None else v + 1
                else:
                    v += 1
                u.enum_vals[c['id']] = v
        elif k == 'VarDecl' and n.get('inner') and n.get('constexpr') or (k == 'VarDecl' and n.get('inner') and 'const ' in n.get('type', {}).get('qualType', '') and n.get('init') == 'c'):
            u.consts[n['id']] = n['inner'][0]
        for c in n.get('inner', []) or []:
            walk(c)
    for o in objs:
        walk(o)
    return u


def const_eval(node, u, depth=0):
    if depth > 40 or not isinstance(node, dict):
        return None
    k = node.get('kind')
    if 'value' in node and k in ('ConstantExpr', 'IntegerLiteral'):
        if node['value'] in ('true', 'false'):
            return 1 if node['value'] == 'true' else 0
        try:
            return int(node['value'])
        except (TypeError, ValueError):
            return None
    if k == 'UnaryOperator' and node.get('opcode') == '!':
        a = const_eval((node.get('inner') or [None])[0], u, depth + 1)
        return None if a is None else int(not a)
    if k == 'CXXBoolLiteralExpr':
        return 1 if node.get('value') else 0
    if k == 'SubstNonTypeTemplateParmExpr':
        return const_eval(node['inner'][-1], u, depth + 1)
    if k in ('ImplicitCastExpr', 'ParenExpr', 'CStyleCastExpr', 'CXXStaticCastExpr', 'CXXFunctionalCastExpr',
             'ConstantExpr', 'ExprWithCleanups', 'MaterializeTemporaryExpr'):
        inner = node.get('inner') or []
        return const_eval(inner[0], u, depth + 1) if inner else None
    if k == 'DeclRefExpr':
        d = node.get('referencedDecl', {})
        if d.get('kind') == 'EnumConstantDecl':
            return u.enum_vals.get(d.get('id'))
        if d.get('id') in u.consts:
            return const_eval(u.consts[d['id']], u, depth + 1)
        return None
    if k == 'BinaryOperator':
        a = const_eval(node['inner'][0], u, depth + 1)
        b = const_eval(node['inner'][1], u, depth + 1)
        if a is None or b is None:
            return None
        op = node.get('opcode')
        try:
            return {'+': a + b, '-': a - b, '*': a * b, '<<': a << b, '>>': a >> b, '|': a | b, '&': a & b,
                    '/': a // b if b else None}.get(op)
        except (TypeError, ValueError):
            return None
    return None


funcs = {}  # key -> list of (params, body, unit)


def walk_decls(node, u):
    k = node.get('kind')
    if k in FUNC_KINDS:
        inner = node.get('inner', [])
        body = [c for c in inner if c.get('kind') == 'CompoundStmt']
        if body:
            params = [c for c in inner if c.get('kind') == 'ParmVarDecl']
            key = node.get('mangledName') or node.get('name')
            funcs.setdefault(key, []).append((params, body[0], u))
        return
    for c in node.get('inner', []) or []:
        walk_decls(c, u)


def is_ref_type(qt):
    return qt.rstrip().endswith('&') or '*' in qt


def strip(node):
    while node.get('kind') == 'ParenExpr' or (node.get('kind') == 'ImplicitCastExpr' and node.get('castKind') in CAST_THROUGH):
        node = node['inner'][0]
    return node


class Ctx:
    def __init__(self, params, u):
        self.u = u
        self.param_idx = {}
        for i, p in enumerate(params):
            if is_ref_type(p.get('type', {}).get('qualType', '')):
                self.param_idx[p['id']] = i
        self.alias = {}
        self.acc = []
        self.calls = []
        self.pending = []
        self.lambdas = {}  # local lambda's id -> (params, body) of its call operator


def callee_key(node, u):
    """(key, short name) of the function a call expression's callee names."""
    f = strip(node)
    while f.get('kind') in ('ImplicitCastExpr', 'ParenExpr'):
        f = f['inner'][0]
    if f.get('kind') == 'MemberExpr':
        return u.mangled.get(f.get('referencedMemberDecl'), f.get('name')), f.get('name')
    if f.get('kind') == 'DeclRefExpr':
        d = f.get('referencedDecl', {})
        return u.mangled.get(d.get('id'), d.get('name')), d.get('name')
    if f.get('kind') == 'UnresolvedLookupExpr':
        return f.get('name'), f.get('name')
    return None, None


def net_path(path, index_node, cx):
    """Path of an element access of a net group, or None when the path is no net group."""
    if len(path) != 1 or path[0] not in GROUPS:
        return None
    base, size = GROUPS[path[0]]
    v = const_eval(index_node, cx.u) if index_node is not None else None
    if v is not None:
        return (net_field(base + v),)
    return ('netgrp:' + path[0],)


def lv(node, cx):
    k = node.get('kind')
    if k == 'ParenExpr':
        return lv(node['inner'][0], cx)
    if k == 'ImplicitCastExpr':
        if node.get('castKind') in CAST_THROUGH:
            return lv(node['inner'][0], cx)
        return None
    if k == 'MemberExpr':
        base = strip(node['inner'][0])
        name = node.get('name')
        if base.get('kind') == 'CXXThisExpr':
            if name in GROUPS and GROUPS[name][1] == 1:
                return ('this', (net_field(GROUPS[name][0]),))
            if name in GROUPS:
                return ('this', ('netgrp:' + name,))
            return ('this', (name,))
        b = base
        if node.get('isArrow') and b.get('kind') == 'ImplicitCastExpr' and b.get('castKind') == 'LValueToRValue':
            b = b['inner'][0]
        r = lv(b, cx)
        if r is None:
            return None
        if r[1] == () and name in GROUPS:
            return (r[0], (net_field(GROUPS[name][0]),) if GROUPS[name][1] == 1 else ('netgrp:' + name,))
        return (r[0], r[1] + (name,))
    if k == 'ArraySubscriptExpr':
        base = node['inner'][0]
        b = strip(base)
        if b.get('kind') == 'ImplicitCastExpr' and b.get('castKind') == 'LValueToRValue':
            b = b['inner'][0]
        # clock_net_bytes()[N]: the net at position N
        if b.get('kind') == 'CXXMemberCallExpr':
            key, name = callee_key(b['inner'][0], cx.u)
            if name == 'clock_net_bytes':
                obj = strip(b['inner'][0]['inner'][0]) if b['inner'][0].get('inner') else None
                root = 'this' if obj is None or obj.get('kind') == 'CXXThisExpr' else (lv(obj, cx) or (None,))[0]
                if root is None:
                    return None
                v = const_eval(node['inner'][1], cx.u)
                return (root, (net_field(v),) if v is not None else ('NETS',))
        r = lv(b, cx)
        if r is None:
            return None
        if len(r[1]) == 1 and r[1][0].startswith('netgrp:'):
            np = net_path((r[1][0][7:],), node['inner'][1], cx)
            return (r[0], np)
        # An element of an array of integers named by a constant index: its bits.
        bits = ELEMENT_BITS.get(node.get('type', {}).get('qualType', '').replace('const ', ''))
        if bits and not (r[1] and (r[1][-1].startswith(('net:', 'netgrp:', 'NETS', '[')))):
            v = const_eval(node['inner'][1], cx.u)
            if v is not None:
                return (r[0], r[1] + (bit_range(v * bits, bits),))
        return r
    if k == 'CXXThisExpr':
        # `*this` handed to a free function: its accesses through the parameter are this object's
        return ('this', ())
    if k == 'DeclRefExpr':
        d = node.get('referencedDecl', {})
        if d.get('id') in cx.param_idx:
            return (cx.param_idx[d['id']], ())
        if d.get('id') in cx.alias:
            return cx.alias[d['id']]
        return None
    if k == 'UnaryOperator' and node.get('opcode') == '*':
        b = node['inner'][0]
        if b.get('kind') == 'ImplicitCastExpr' and b.get('castKind') == 'LValueToRValue':
            b = b['inner'][0]
        return lv(b, cx)
    if k == 'CXXOperatorCallExpr' and opname(node) == 'operator[]':
        return lv(node['inner'][1], cx)
    return None


def opname(node):
    f = node['inner'][0]
    while f.get('kind') in ('ImplicitCastExpr', 'ParenExpr'):
        f = f['inner'][0]
    return f.get('referencedDecl', {}).get('name') if f.get('kind') == 'DeclRefExpr' else None


def visit_indices(node, cx):
    k = node.get('kind')
    if k in ('ParenExpr', 'ImplicitCastExpr'):
        return visit_indices(node['inner'][0], cx)
    if k == 'MemberExpr':
        base = node['inner'][0]
        if base.get('kind') == 'ImplicitCastExpr' and base.get('castKind') == 'LValueToRValue':
            base = base['inner'][0]
        return visit_indices(base, cx)
    if k == 'ArraySubscriptExpr':
        base = node['inner'][0]
        if base.get('kind') == 'ImplicitCastExpr' and base.get('castKind') == 'LValueToRValue':
            base = base['inner'][0]
        visit_indices(base, cx)
        visit(node['inner'][1], 'R', cx)
        return
    if k == 'UnaryOperator':
        b = node['inner'][0]
        if b.get('kind') == 'ImplicitCastExpr' and b.get('castKind') == 'LValueToRValue':
            b = b['inner'][0]
        return visit_indices(b, cx)
    if k == 'CXXOperatorCallExpr':
        visit_indices(node['inner'][1], cx)
        for c in node['inner'][2:]:
            visit(c, 'R', cx)


def record(r, mode, cx):
    if mode == 'RW':
        cx.acc.append((r[0], r[1], 'R'))
        cx.acc.append((r[0], r[1], 'W'))
    else:
        cx.acc.append((r[0], r[1], mode))


def param_modes_from_type(fqt):
    m = re.search(r'\((.*)\)', fqt)
    if not m:
        return None
    s = m.group(1)
    parts, depth, cur = [], 0, ''
    for ch in s:
        if ch in '<(':
            depth += 1
        elif ch in '>)':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(cur.strip()); cur = ''
        else:
            cur += ch
    if cur.strip():
        parts.append(cur.strip())
    return [param_mode(p) for p in parts]


def param_mode(p):
    """'R' for a parameter its function can only read through: by value, a const reference or a pointer
    to const (`const uint32_t *`); 'RW' otherwise."""
    if not (p.endswith('&') or '*' in p or p.endswith(']')):
        return 'R'
    return 'R' if p.startswith('const ') and p.count('*') <= 1 and not ('*' in p and p.endswith('&')) else 'RW'


def call_parts(node, cx):
    """(key, short name, object (root, path) or None, args, function type)."""
    k = node['kind']
    inner = node.get('inner', [])
    if k == 'CXXMemberCallExpr':
        me = strip(inner[0])
        if me.get('kind') != 'MemberExpr':
            return None, None, None, inner[1:], None
        key, name = callee_key(me, cx.u)
        base = strip(me['inner'][0])
        if base.get('kind') == 'CXXThisExpr':
            obj = ('this', ())
        else:
            obj = lv(base, cx)
            if obj is not None:
                visit_indices(base, cx)
            else:
                visit(base, 'R', cx)
        return key, name, obj, inner[1:], me.get('type', {}).get('qualType')
    if k == 'CXXOperatorCallExpr':
        key, name = callee_key(inner[0], cx.u)
        return key, name, 'op', inner[1:], None
    key, name = callee_key(inner[0], cx.u)
    f = inner[0]
    while f.get('kind') in ('ImplicitCastExpr', 'ParenExpr'):
        f = f['inner'][0]
    fqt = f.get('referencedDecl', {}).get('type', {}).get('qualType') if f.get('kind') == 'DeclRefExpr' else None
    return key, name, None, inner[1:], fqt


def visit(node, mode, cx):
    if not isinstance(node, dict):
        return
    k = node.get('kind')
    if k is None:
        return
    if k in ('MemberExpr', 'ArraySubscriptExpr', 'DeclRefExpr') or (k == 'UnaryOperator' and node.get('opcode') == '*') or (k == 'CXXOperatorCallExpr' and opname(node) == 'operator[]'):
        r = lv(node, cx)
        if r is not None:
            if isinstance(mode, tuple):
                cx.pending.append((mode, r))
            else:
                record(r, mode, cx)
            visit_indices(node, cx)
            return
    if k == 'ImplicitCastExpr' and node.get('castKind') == 'LValueToRValue':
        # A pointer parameter handed on to a function: the callee's accesses through it are the
        # parameter's (those of the array the caller handed in).
        if isinstance(mode, tuple) and is_pointer_param(node['inner'][0], cx):
            visit(node['inner'][0], mode, cx); return
        visit(node['inner'][0], 'R', cx); return
    array = decayed_array(node)
    if array is not None:
        if isinstance(mode, tuple):
            # An array handed to a function as a pointer: the callee's accesses through the parameter
            # are the array's, its writes too.
            visit(array, mode, cx); return
        # An array decaying into a pointer to non-const: whoever holds the pointer may write it.
        qt = node.get('type', {}).get('qualType', '')
        visit(array, 'R' if qt.startswith('const ') else 'RW', cx); return
    if k == 'BinaryOperator' and node.get('opcode') == '=':
        visit(node['inner'][0], 'W', cx); visit(node['inner'][1], 'R', cx); return
    if k == 'CompoundAssignOperator':
        visit(node['inner'][0], 'RW', cx); visit(node['inner'][1], 'R', cx); return
    if k == 'UnaryOperator' and node.get('opcode') == '&':
        # An address reaches past the element it names: the whole array.
        r = lv(node['inner'][0], cx)
        if r is not None:
            record((r[0], whole_path(r[1])), 'RW', cx)
            visit_indices(node['inner'][0], cx)
            return
    if k == 'UnaryOperator' and node.get('opcode') in ('++', '--', '&'):
        visit(node['inner'][0], 'RW', cx); return
    if k in ('CallExpr', 'CXXMemberCallExpr', 'CXXOperatorCallExpr'):
        if k == 'CXXOperatorCallExpr' and local_lambda_call(node, cx):
            return
        key, name, obj, args, fqt = call_parts(node, cx)
        if name in EDGE_CALLS:
            cx.acc.append(('this', ('EDGE',), 'R'))
            # the net an edge test reads, from the position its template instance names
            pos = re.search(r'ILj(\d+)E', key or '')
            cx.acc.append(('this', (net_field(int(pos.group(1))) if pos else 'NETS',), 'R'))
        if name in IGNORED_CALLEES:
            for a in args:
                visit(a, 'R', cx)
            return
        if name == 'clock_net_bytes':
            root = 'this' if obj is None or obj == 'op' else obj[0]
            cx.acc.append((root, ('NETS',), 'R'))
            return
        if name in WIDE_FIELD_CALLS and key not in funcs and args:  # the chip's, with no body here
            wide_field_call(name, args, cx)
            return
        if name in ('memcpy', 'memset', 'memmove') and len(args) >= 2:
            visit(args[0], 'W', cx)
            for a in args[1:]:
                visit(a, 'R', cx)
            return
        if k == 'CXXOperatorCallExpr' and name == 'operator=':
            visit(args[0], 'W', cx); visit(args[1], 'R', cx); return
        if k == 'CXXOperatorCallExpr':
            if name and (name in ('operator++', 'operator--') or (name.endswith('=') and name not in ('operator==', 'operator!=', 'operator<=', 'operator>='))):
                visit(args[0], 'RW', cx)
                for a in args[1:]:
                    visit(a, 'R', cx)
            else:
                for a in args:
                    visit(a, 'R', cx)
            return
        before = len(cx.pending)
        for i, a in enumerate(args):
            lam = handed_lambda(a, cx)
            if lam is not None:
                # A lambda handed to a function that calls it (`run_unless_fixed(memo, key, run)`):
                # the callee's call of its parameter runs the lambda's body, here, in this frame.
                if calls_param(key, i):
                    visit_lambda(lam, cx)
                continue
            visit(a, ('ARG', name, i, fqt), cx)
        cx.calls.append((key, obj, cx.pending[before:], fqt))
        del cx.pending[before:]
        return
    if k == 'VarDecl':
        qt = node.get('type', {}).get('qualType', '')
        inner = node.get('inner', [])
        lam = lambda_of(inner[0]) if inner else None
        if lam is not None:
            cx.lambdas[node['id']] = lam
            return  # its body is visited where it is called
        if qt.rstrip().endswith('&') and inner:
            r = lv(inner[0], cx)
            if r is not None:
                cx.alias[node['id']] = r
                visit_indices(inner[0], cx)
                return
        for c in inner:
            visit(c, 'R', cx)
        return
    if k == 'LambdaExpr':
        return  # the schedule's block-log lambda
    for c in node.get('inner', []) or []:
        visit(c, 'R', cx)


def decayed_array(node):
    """The array an implicit decay to a pointer (through a cast that adds const) names, or None."""
    n = node
    if n.get('kind') == 'ImplicitCastExpr' and n.get('castKind') == 'NoOp' and n.get('inner'):
        n = n['inner'][0]
    if n.get('kind') == 'ImplicitCastExpr' and n.get('castKind') == 'ArrayToPointerDecay' and n.get('inner'):
        return n['inner'][0]
    return None


def is_pointer_param(node, cx):
    return (node.get('kind') == 'DeclRefExpr' and node.get('referencedDecl', {}).get('id') in cx.param_idx
            and '*' in node.get('type', {}).get('qualType', ''))


def pointer_target(node, cx):
    """What a pointer argument points into: an array (decayed) or a pointer parameter; else None."""
    while node.get('kind') == 'ParenExpr':
        node = node['inner'][0]
    array = decayed_array(node)
    if array is not None:
        return array
    if node.get('kind') == 'ImplicitCastExpr' and node.get('castKind') == 'NoOp' and node.get('inner'):
        node = node['inner'][0]
    if node.get('kind') == 'ImplicitCastExpr' and node.get('castKind') == 'LValueToRValue' and is_pointer_param(node['inner'][0], cx):
        return node['inner'][0]
    return None


def wide_field_call(name, args, cx):
    """`chip::get_field(words, lsb, width)` and its kin: a read or write of the bits lsb to lsb + width - 1
    of the array (or of what a pointer parameter points to) where both are constants, of the whole
    array otherwise. set_field keeps the words' other bits as it finds them: a write of its bits only."""
    mode, wide = WIDE_FIELD_CALLS[name]
    target = pointer_target(args[0], cx)
    r = lv(target, cx) if target is not None else None
    if r is None:
        visit(args[0], mode if mode == 'R' else 'RW', cx)
    else:
        lo = const_eval(args[1], cx.u) if len(args) > 1 else None
        width = (const_eval(args[2], cx.u) if len(args) > 2 else None) if wide else 1
        path = r[1]
        if lo is not None and width and not (path and path[-1].startswith(('net:', 'netgrp:', 'NETS', '['))):
            path = path + (bit_range(lo, width),)
        record((r[0], path), mode, cx)
        visit_indices(target, cx)
    for a in args[1:]:
        visit(a, 'R', cx)


def lambda_of(init):
    """[(parameters, body)] of the call operator of a lambda that initialises a local (of each instance
    of a generic lambda's, which a call may run any of), or None."""
    while init.get('kind') in ('ExprWithCleanups', 'MaterializeTemporaryExpr', 'ImplicitCastExpr', 'ParenExpr',
                               'CXXBindTemporaryExpr', 'CXXFunctionalCastExpr', 'CXXConstructExpr') and init.get('inner'):
        init = init['inner'][0]
    if init.get('kind') != 'LambdaExpr':
        return None
    found = []

    def find(n):
        if isinstance(n, dict):
            if n.get('kind') == 'CXXMethodDecl' and n.get('name') == 'operator()':
                inner = n.get('inner', [])
                body = [c for c in inner if c.get('kind') == 'CompoundStmt']
                if body:
                    found.append(([c for c in inner if c.get('kind') == 'ParmVarDecl'], body[0]))
                return
            for c in n.get('inner', []) or []:
                find(c)
    for c in init.get('inner', []):
        if c.get('kind') == 'CXXRecordDecl':
            find(c)
    return found or None


def handed_lambda(arg, cx):
    """The call operator(s) of a lambda an argument hands to a function: a lambda written in the call
    or a local lambda named there (copied or referenced); None for any other argument."""
    lam = lambda_of(arg)
    if lam is not None:
        return lam
    n = arg
    while n.get('kind') in ('ExprWithCleanups', 'MaterializeTemporaryExpr', 'ImplicitCastExpr', 'ParenExpr',
                            'CXXBindTemporaryExpr', 'CXXConstructExpr') and n.get('inner'):
        n = n['inner'][0]
    if n.get('kind') == 'DeclRefExpr':
        return cx.lambdas.get(n.get('referencedDecl', {}).get('id'))
    return None


_param_called = {}


def calls_param(key, i):
    """Whether the function `key` may run what its parameter i holds: it names the parameter in its
    body (calls it or hands it on). A function without a body here may call it."""
    if key not in funcs:
        return True
    if (key, i) not in _param_called:
        hit = False
        for params, body, _u in funcs[key]:
            if i < len(params):
                pid = params[i].get('id')
                hit = hit or bool(find_all(body, lambda n: n.get('kind') == 'DeclRefExpr' and
                                           n.get('referencedDecl', {}).get('id') == pid, []))
        _param_called[(key, i)] = hit
    return _param_called[(key, i)]


def visit_lambda(lam, cx):
    """A lambda's body visited in the frame that wrote it (its captures are that frame's `this`, locals
    and references). Its parameters hold what the callee passes, which is not followed."""
    for _lparams, lbody in lam:
        visit(lbody, 'R', cx)


def local_lambda_call(node, cx):
    """A call of a lambda defined in this body: its body runs here, each reference parameter standing
    for its argument (writes through it are the caller's) and each value parameter given a constant
    argument holding that constant (the bits a slot number names). False where the call is no such call."""
    args = node.get('inner', [])[1:]
    if opname(node) != 'operator()' or not args:
        return False
    lam = strip(args[0])
    lam = cx.lambdas.get(lam.get('referencedDecl', {}).get('id')) if lam.get('kind') == 'DeclRefExpr' else None
    if lam is None:
        return False
    for lparams, lbody in lam:
        bound = []
        for p, a in zip(lparams, args[1:]):
            if is_ref_type(p.get('type', {}).get('qualType', '')):
                r = lv(a, cx)
                if r is not None:
                    cx.alias[p['id']] = r
                    visit_indices(a, cx)
                    continue
            elif const_eval(a, cx.u) is not None and p['id'] not in cx.u.consts:
                cx.u.consts[p['id']] = a
                bound.append(p['id'])
            visit(a, 'R', cx)
        for a in args[1 + len(lparams):]:
            visit(a, 'R', cx)
        visit(lbody, 'R', cx)
        for pid in bound:
            del cx.u.consts[pid]
    return True


summ = {}
raw = {}
unknown_callees = collections.Counter()


def analyse_body(params, body, u):
    cx = Ctx(params, u)
    visit(body, 'R', cx)
    return cx


def summary(key, stack=()):
    if key in summ:
        return summ[key]
    if key in stack:
        return set()
    res = set()
    for cx in raw.get(key, []):
        res |= resolve(cx, stack + (key,))
    summ[key] = res
    return res


def resolve(cx, stack, sumfn=None):
    res = set(cx.acc)
    for (key, objpath, pend, fqt) in cx.calls:
        argmap = {m[2]: r for (m, r) in pend}
        if key in raw:
            for (root, path, mode) in (sumfn or summary)(key, stack):
                if root == 'this':
                    if objpath is None or objpath == 'op':
                        continue
                    t = (objpath[0], objpath[1] + path)
                elif root in argmap:
                    a = argmap[root]
                    t = (a[0], a[1] + path)
                else:
                    continue
                if t == ('this', ()):
                    # `*this` handed to a function: its field accesses through it are this object's
                    # (above); the object as a whole (its address for an offset or a view) is no
                    # field access and counts as none.
                    continue
                res.add((t[0], t[1], mode))
        else:
            unknown_callees[key] += 1
            modes = param_modes_from_type(fqt or '') if fqt else None
            for i, r in argmap.items():
                if r == ('this', ()):
                    continue  # the whole object (see above)
                md = 'RW' if modes is None or i >= len(modes) else modes[i]
                res.add((r[0], r[1], 'R'))
                if md == 'RW':
                    res.add((r[0], r[1], 'W'))
            if isinstance(objpath, tuple) and objpath[1]:
                res.add((objpath[0], objpath[1], 'R')); res.add((objpath[0], objpath[1], 'W'))
    return res


def fields(a, mode):
    return sorted(set('.'.join(p) for (r, p, m) in a if m == mode and r == 'this' and p))


def is_edge_cond(node, edge_vars, u):
    k = node.get('kind')
    if k in ('ImplicitCastExpr', 'ParenExpr', 'ExprWithCleanups'):
        return is_edge_cond(node['inner'][0], edge_vars, u)
    if k in ('CXXMemberCallExpr', 'CallExpr'):
        key, name = callee_key(node['inner'][0], u)
        return name in ('rise', 'fall')
    if k == 'DeclRefExpr':
        return node.get('referencedDecl', {}).get('id') in edge_vars
    if k == 'BinaryOperator':
        op = node.get('opcode')
        a, b = node['inner']
        if op in ('|', '||'):
            return is_edge_cond(a, edge_vars, u) and is_edge_cond(b, edge_vars, u)
        if op in ('&', '&&'):
            return is_edge_cond(a, edge_vars, u) or is_edge_cond(b, edge_vars, u)
    return False


def acc_of(node, params, u):
    cx = Ctx(params, u)
    visit(node, 'R', cx)
    return resolve(cx, ('eval_pass',))


def steps_of(stmts, params, u, label, top, edge_vars, depth=0):
    """Steps of a statement list, in order: (label, kind, reads, writes, top-level index). In the body
    of a function a row or block calls, `if (!edge) return;` guards the statements after it as
    `if (edge) { ... }` would: they make one clocked step."""
    out = []
    for idx, s in enumerate(stmts):
        t = idx if top is None else top
        # (in the functions a row or block calls: a unit of the oscillator-edge pass keeps its call)
        cond = early_edge_return(s, edge_vars, u) if depth > 1 else None
        if cond is not None:
            ca = acc_of(cond, params, u)
            ba = set(ca)
            for rest in stmts[idx + 1:]:
                ba |= acc_of(rest, params, u)
            st = step(label + '/if@%d' % s.get('range', {}).get('begin', {}).get('line', 0), 'clocked', ba, t)
            st['reads'] = set(fields(ca, 'R'))
            st['body_reads'] = set(fields(ba, 'R'))
            out.append(st)
            break
        out += steps_of_stmt(s, params, u, label, t, edge_vars, depth)
    return out


def early_edge_return(s, edge_vars, u):
    """The edge test E of a statement `if (!E) return;`, or None."""
    if s.get('kind') != 'IfStmt' or s.get('isConstexpr') or len(s.get('inner', [])) != 2:
        return None
    cond, then = s['inner']
    while then.get('kind') == 'CompoundStmt' and len(then.get('inner', [])) == 1:
        then = then['inner'][0]
    if then.get('kind') != 'ReturnStmt' or then.get('inner'):
        return None
    while cond.get('kind') in ('ImplicitCastExpr', 'ParenExpr', 'ExprWithCleanups'):
        cond = cond['inner'][0]
    if cond.get('kind') == 'UnaryOperator' and cond.get('opcode') == '!' and is_edge_cond(cond['inner'][0], edge_vars, u):
        return cond['inner'][0]
    return None


def step(label, kind, a, t):
    return dict(label=label, kind=kind, reads=set(fields(a, 'R')), writes=set(fields(a, 'W')), top=t)


def steps_of_stmt(s, params, u, label, t, edge_vars, depth):
    out = steps_of_stmt_at(s, params, u, label, t, edge_vars, depth)
    if depth == 0:
        for st in out:
            st.setdefault('top_site', s.get('range', {}).get('begin', {}).get('offset'))
    if depth == 1:
        # Where the statement of a row or block stands in its source file (offset), so that two
        # calls of one function in one row stay apart.
        site = s.get('range', {}).get('begin', {}).get('offset')
        for st in out:
            st.setdefault('site', site)
    return out


# The rest group's members with their own runtime rest bit (family_a/model/rest_gate_members.inc).
REST_BITS = ('m_restUsart', 'm_restRtc', 'm_restTimers')
# The named predicates their call sites stand under (`if (usart_runs<kRest>())`), which read only a
# bit of REST_BITS.
REST_PREDICATES = ('usart_runs', 'rtc_runs', 'timers_runs')


def steps_of_stmt_at(s, params, u, label, t, edge_vars, depth):
    k = s.get('kind')
    if k == 'CompoundStmt':
        return steps_of(s.get('inner', []), params, u, label, t, edge_vars, depth)
    if k == 'ExprWithCleanups':
        return steps_of_stmt(s['inner'][0], params, u, label, t, edge_vars, depth)
    if k == 'IfStmt':
        inner = s['inner']
        cond = inner[0]
        if s.get('isConstexpr'):
            v = const_eval(cond, u)
            if v is not None:
                branch = inner[1] if v else (inner[2] if len(inner) > 2 else None)
                return [] if branch is None else steps_of_stmt(branch, params, u, label, t, edge_vars, depth)
        # The clock network's functions stand under `if (!clock_nets_driven)`, a test seam the
        # deliverables never set: its body is a list of steps like any other.
        if (len(inner) == 2 and not is_edge_cond(cond, edge_vars, u)
                and set(fields(acc_of(cond, params, u), 'R')) == {'clock_nets_driven'}
                and strip(cond).get('kind') == 'UnaryOperator'):
            return steps_of_stmt(inner[1], params, u, label, t, edge_vars, depth)
        # A rest-group member with its own rest bit stands under `if (<module>_runs<kRest>())` (or the
        # bit's test written out): in the instance read here (kRest false) its body runs, a list of
        # steps like any other (an else branch, the rest instance's stand-in, never runs there).
        if (not is_edge_cond(cond, edge_vars, u)
                and find_all(cond, lambda n: n.get('kind') == 'MemberExpr'
                             and n.get('name') in REST_BITS + REST_PREDICATES, [])
                and set(fields(acc_of(cond, params, u), 'R')) <= set(REST_BITS)):
            return steps_of_stmt(inner[1], params, u, label, t, edge_vars, depth)
        if is_edge_cond(cond, edge_vars, u) and len(inner) == 2:
            ca = acc_of(cond, params, u)
            ba = set(ca)
            ba |= acc_of(inner[1], params, u)
            st = step(label + '/if@%d' % s.get('range', {}).get('begin', {}).get('line', 0), 'clocked', ba, t)
            st['reads'] = set(fields(ca, 'R'))
            st['body_reads'] = set(fields(ba, 'R'))
            return [st]
    if k == 'DeclStmt':
        for d in s.get('inner', []):
            if d.get('kind') == 'VarDecl' and d.get('inner') and is_edge_cond(d['inner'][0], edge_vars, u):
                edge_vars.add(d['id'])
    if k in ('CallExpr', 'CXXMemberCallExpr') and depth < 8:
        cx = Ctx(params, u)
        key, name, obj, args, fqt = call_parts(s, cx)
        if obj == ('this', ()) and not args and key in raw and len(funcs[key]) >= 1 and name not in EDGE_CALLS:
            p, b, uu = funcs[key][0]
            CALLEE[(label + '/' + name, s.get('range', {}).get('begin', {}).get('offset'))] = key
            return steps_of(b.get('inner', []), p, uu, label + '/' + name, t, set(), depth + 1)
        if obj == ('this', ()) and name and name.startswith('_') and key in raw:
            p, b, uu = funcs[key][0]
            CALLEE[(label + '/' + name, s.get('range', {}).get('begin', {}).get('offset'))] = key
            return steps_of(b.get('inner', []), p, uu, label + '/' + name, t, set(), depth + 1)
        # An activity gate's call site, gated<kGate...>([this] { functions(); }): the functions in
        # the lambda are the steps.
        if obj == ('this', ()) and name == 'gated':
            lams = [l for a in args for l in find_all(a, lambda n: n.get('kind') == 'LambdaExpr', [])]
            body = [c for c in (lams[0].get('inner', []) if lams else []) if c.get('kind') == 'CompoundStmt']
            if body:
                return steps_of(body[-1].get('inner', []), params, u, label + '/gated', t, set(), depth + 1)
    a = acc_of(s, params, u)
    kind = 'mixed' if any(p == ('EDGE',) for (r, p, m) in a) else 'comb'
    line = s.get('range', {}).get('begin', {}).get('line', 0)
    return [step(label + '@%d' % line if line else label, kind, a, t)]


# (label of an expanded call (pass/<row or block>/<function>), offset of its statement) -> the
# callee's mangled name.
CALLEE = {}


def callee_of(st):
    """The mangled name of the function a step's first three label parts call (at its row's or
    block's statement), or None."""
    parts = st['label'].split('/')
    if len(parts) < 3 or '@' in parts[1]:
        return None
    return CALLEE.get(('/'.join(parts[:2] + [parts[2].split('@')[0]]), st.get('site')))


def bookkeeping(f):
    # Members named m_* are the model object's own state outside the store (the shortcut's and the
    # activity memos' copies): no signal of the pass.
    head = f.split('.')[0]
    return head in BOOKKEEPING or head.startswith('m_') or f in ('EDGE',)


def conflict(a, b):
    if a == b:
        return True
    na, nb = a.startswith(('net:', 'netgrp:', 'NETS')), b.startswith(('net:', 'netgrp:', 'NETS'))
    if na != nb:
        return False
    if na:
        if a == 'NETS' or b == 'NETS':
            return True
        def span(x):
            if x.startswith('net:'):
                n = int(x[4:]); return (n, n + 1)
            base, size = GROUPS[x[7:]]
            return (base, base + size)
        sa, sb = span(a), span(b)
        return sa[0] < sb[1] and sb[0] < sa[1]
    pa, pb = a.split('.'), b.split('.')
    for x, y in zip(pa, pb):
        if x == y:
            continue
        rx, ry = range_of(x), range_of(y)
        if rx and ry and rx[0] < ry[1] and ry[0] < rx[1]:
            continue
        return False
    return True


def pass_sources():
    sources = []
    for module in sorted(os.listdir(os.path.join(ROOT, 'family_a'))):
        d = os.path.join(ROOT, 'family_a', module)
        if not os.path.isdir(d) or module in ('access', 'kelto_a1'):
            continue
        for f in sorted(os.listdir(d)):
            if f.endswith('.cpp') and not f.startswith('lookup_tables'):
                sources.append(os.path.join('family_a', module, f))
    return sources


def dump_sources(build, out_dir):
    sources = pass_sources()

    def dump(rel):
        out = os.path.join(out_dir, rel.replace('/', '_') + '.json')
        generated_lists.clang_syntax_tree(rel, out, 'KELTO_A_BUILD=%d' % build, 'kelto_a')
        return out

    with ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        return list(pool.map(dump, sources))


def analyse(S):
    """Requirements of the repeat test over the steps S."""
    snap = collections.defaultdict(set)      # top-level index -> fields read there
    after_comb = collections.defaultdict(set)  # top-level index after which -> fields
    unplaced = []
    for i, s in enumerate(S):
        for f in sorted(s['reads']):
            if bookkeeping(f):
                continue
            later = [j for j in range(i, len(S)) if any(conflict(f, w) for w in S[j]['writes'] if not bookkeeping(w))]
            if not later:
                continue
            before = [j for j in range(i) if any(conflict(f, w) for w in S[j]['writes'] if not bookkeeping(w))]
            is_net = f.startswith(('net:', 'netgrp:', 'NETS'))
            if before and S[before[-1]]['kind'] == 'comb' and not is_net:
                continue
            combs = [j for j in before if S[j]['kind'] == 'comb']
            if combs and S[before[-1]]['kind'] != 'comb':
                # the next pass would see the combinational writer's value, this one saw the clocked
                # writer's: no single snapshot tells them apart
                unplaced.append((f, s['label'], S[combs[-1]]['label'], S[before[-1]]['label']))
                continue
            # within the reader's top-level statement, no writer may precede the reader
            inside = [j for j in before if S[j]['top'] == s['top']]
            if inside:
                unplaced.append((f, s['label'], S[inside[-1]]['label'], 'same statement'))
                continue
            snap[s['top']].add(f)
    # last writer clocked or mixed after a combinational writer
    writers = collections.defaultdict(list)
    for j, s in enumerate(S):
        for w in s['writes']:
            if not bookkeeping(w):
                writers[w].append(j)
    for f, js in sorted(writers.items()):
        alljs = sorted({j for g, gj in writers.items() if conflict(f, g) for j in gj})
        combs = [j for j in alljs if S[j]['kind'] == 'comb']
        if combs and S[alljs[-1]]['kind'] != 'comb':
            after_comb[S[combs[-1]]['top']].add(f)
    return snap, after_comb, unplaced


# ---- fixpoint memos: every byte a memo's functions read or write is in its part or its key
# A memo (run_unless_fixed in family_a/model/activity_members.inc) skips its functions while its
# part (a module's base of the store) and its key (built by a function of the store) stand where a
# run that changed nothing left them. A field those functions read or write that is neither in the
# part nor read by the key function is a hole: the functions would be skipped on a changed input.
# Hand-written memos of the same rule: the function holding it -> (key function, run function, part).
HAND_MEMOS = {'usart_combinational_if_due': ('usart_net_inputs', 'usart_combinational', 'UsartSignals')}
# Fields a memo's functions write only together with a change of a key field, so that a run that
# changed nothing never wrote them: (function holding the memo, field) -> why.
MEMO_WRITES_WITH_KEY = {
    ('portd_out_candidates_if_due', 'ports_drive_dirty'):
        'its bit 0 is set only where the candidates differ from portd_pin_out_cand, which is in the key',
}
# Key helpers that read the store through its bytes (offsets rather than fields): what they read.
KEY_HELPERS = {'copy_analog_nets': lambda: ['netgrp:' + g for g in ANALOG_NET_GROUPS]}
ANALOG_NET_GROUPS = ('clk_adc', 'clk_rtc', 'clk_analog_cmp', 'clk_ccl')


def find_all(node, pred, out):
    if not isinstance(node, dict):
        return out
    if pred(node):
        out.append(node)
    for c in node.get('inner', []) or []:
        find_all(c, pred, out)
    return out


def part_fields(objs_by_unit):
    """Struct name -> its own field names (the module parts of the store)."""
    parts = {}
    for objs in objs_by_unit:
        for o in objs:
            for r in find_all(o, lambda n: n.get('kind') == 'CXXRecordDecl' and n.get('completeDefinition'), []):
                names = [f.get('name') for f in r.get('inner', []) or [] if f.get('kind') == 'FieldDecl']
                if r.get('name') and names:
                    parts.setdefault(r['name'], set(names))
    return parts


def lambda_access(lam, u, stack):
    body = [c for c in lam.get('inner', []) if c.get('kind') == 'CompoundStmt']
    cx = Ctx([], u)
    for c in body[-1:]:
        visit(c, 'R', cx)
    acc = resolve(cx, stack)
    for (key, _objpath, _pend, _fqt) in cx.calls:
        short = (key or '').split('::')[-1]
        for name, fields_of in KEY_HELPERS.items():
            if name in (key or '') or short == name:
                acc |= {('this', (f,), 'R') for f in fields_of()}
    return acc


def function_access(name):
    keys = [k for k in funcs if k == name or re.search(r'(?<!\d)%d%s[EI]' % (len(name), name), k or '')]
    acc = set()
    for k in keys:
        acc |= summary(k, ('memo',))
    return acc, bool(keys)


# The rest gate's wake tests whose read sets scripts/family_a_osc_edge.py checks against the
# oscillator-edge list's writes (written beside the step dump, PASS_ORDER_DUMP + '.wake.json').
REST_WAKE_TESTS = ('rest_inputs_hold', 'rest_osc_edge_inputs_hold', 'rest_holds_on_osc_edge',
                   'usart_rest_inputs_hold', 'usart_rest_latches_shut', 'usart_rest_halt_holds',
                   'rtc_rest_inputs_hold', 'rtc_rest_osc_edge_inputs_hold', 'rtc_rest_halt_holds',
                   'timers_rest_inputs_hold', 'timers_rest_osc_edge_inputs_hold', 'timers_rest_halt_holds',
                   'rest_outside_inputs_stand', 'rest_wake_inputs')


def function_reads(name):
    """Every field a function reads, through whatever object or reference it reaches the store
    (a free function of the gate reads it through its `const Vsim_top&` parameter)."""
    keys = [k for k in funcs if k == name or re.search(r'(?<!\d)%d%s[EI]' % (len(name), name), k or '')]
    acc = set()
    for k in keys:
        acc |= summary(k, ('wake',))
    return sorted(set('.'.join(p) for (r, p, m) in acc if m == 'R' and p)), bool(keys)


def memo_holes(key_acc, run_acc, part, site_fn=None):
    covered = [f for f in fields(key_acc, 'R') if not bookkeeping(f)]
    holes = set()
    for mode in ('R', 'W'):
        for f in fields(run_acc, mode):
            if bookkeeping(f) or f.split('.')[0] in part or (site_fn, f) in MEMO_WRITES_WITH_KEY:
                continue
            if not any(conflict(f, c) for c in covered):
                holes.add(f)
    return sorted(holes)


def check_memos(units, parts):
    """(memo site, holes) for every memo of the pass sources; holes: fields neither in part nor key."""
    report = []
    seen = set()
    for objs, u in units:
        for o in objs:
            for fn in find_all(o, lambda n: n.get('kind') in FUNC_KINDS and any(
                    c.get('kind') == 'CompoundStmt' for c in n.get('inner', []) or []), []):
                for call in find_all(fn, lambda n: n.get('kind') == 'CXXMemberCallExpr' and any(
                        c.get('kind') == 'MemberExpr' and c.get('name') == 'run_unless_fixed'
                        for c in n.get('inner', []) or []), []):
                    inner = call['inner']
                    memo_t = strip(inner[1]).get('type', {}).get('qualType', '')
                    m = re.match(r'(?:kelto_a::Vsim_top::)?Fixpoint(Key)?Memo<(.*)>', memo_t)
                    lams = [find_all(a, lambda n: n.get('kind') == 'LambdaExpr', []) for a in inner[2:4]]
                    if not m or not all(lams):
                        report.append(('%s: a memo call the script cannot read' % fn.get('name'), ['?']))
                        continue
                    part_name = None if m.group(1) else m.group(2).split(',')[0].strip().split('::')[-1]
                    part = parts.get(part_name, set()) if part_name else set()
                    site = '%s (%s)' % (fn.get('name'), strip(inner[1]).get('name'))
                    if site in seen:
                        continue
                    seen.add(site)
                    if part_name and not part:
                        report.append((site, ['part %s not found' % part_name]))
                        continue
                    key_acc = lambda_access(lams[0][0], u, ('memo-key',))
                    run_acc = lambda_access(lams[1][0], u, ('memo-run',))
                    report.append((site, memo_holes(key_acc, run_acc, part, fn.get('name'))))
    for site, (key_fn, run_fn, part_name) in sorted(HAND_MEMOS.items()):
        key_acc, k_ok = function_access(key_fn)
        run_acc, r_ok = function_access(run_fn)
        if not (k_ok and r_ok and part_name in parts):
            report.append((site, ['key, run function or part not found']))
            continue
        report.append((site + ' (hand-written)', memo_holes(key_acc, run_acc, parts[part_name])))
    return report


# ---- wide change keys: a function left out while its inputs, packed in a key of the store, stand
# A function guarded by `wires_due(key, inputs())` (family_a/model/activity_members.inc) is left out
# while the words its inputs function packs equal the ones its last run stored. That is exact only if
# (1) every field it reads is read by its inputs function, but for the fields it reads of its own
# outputs (OWN READS: written before they are read in its run, or read to leave alone a word that
# already holds what it would write), and (2) no other function writes what it writes (its own
# helpers, which only it calls, aside; the key field is its compare-and-store, CHANGE_KEYS of
# family_a_osc_edge.py). A read missing from the inputs is a WIDE line, so is a second writer.
# function -> (key field, inputs function, its helpers, its own reads).
WIDE_KEYS = {
    # Its packed master words it reads only to leave alone those that hold what it would pack.
    'dbusif_crossbar': ('dbusif_xbar_key', 'dbusif_crossbar_inputs', ('dbusif_pack_master',),
                        ('dbusif_master_words',)),
    'cpu_sio_path': ('cpu_sio_key', 'cpu_sio_inputs', (), ('cpu_sio_slot_resp', 'cpu_sio_wdata')),
    'cpu_result_wires': ('cpu_result_key', 'cpu_result_inputs', (),
                         ('cpu_bit_result', 'cpu_result_word', 'cpu_flag_c', 'cpu_flag_z', 'cpu_flag_h',
                          'cpu_flag_v', 'cpu_flags_add', 'cpu_flags_arith', 'cpu_flag_mask')),
    'cpu_operand_r_wires': ('cpu_operand_r_key', 'cpu_operand_r_inputs', (),
                            ('cpu_reg_wr_req', 'cpu_watch_reg_kind', 'cpu_wr_high', 'cpu_opnd_r', 'cpu_alu_a',
                             'cpu_alu_b')),
    # The data bus's response side, five functions that only it calls. Slave 0's response it reads to
    # keep its bits 1:0; the slave responses, the busy matrix and the master responses it forms first.
    'dbusif_responses': ('dbusif_resp_key', 'dbusif_responses_inputs',
                         ('dbusif_sram_response', 'dbusif_slave_responses', 'dbusif_busy_matrix',
                          'dbusif_master_responses', 'dbusif_pack_words'),
                         ('dbusif_slave0_resp', 'dbusif_slave_resp', 'dbusif_busy_by_master', 'dbusif_master_resp')),
}


def name_matches(name, key):
    return key == name or re.search(r'(?<!\d)%d%s[EI]' % (len(name), name), key or '') is not None


def summary_without(skip, cache):
    """A summary function that leaves out the calls of the functions `skip` names (their callers'
    own accesses stay)."""
    def sumfn(key, stack=()):
        if key in cache:
            return cache[key]
        if key in stack or any(name_matches(n, key) for n in skip):
            return set()
        res = set()
        for cx in raw.get(key, []):
            res |= resolve(cx, stack + (key,), sumfn)
        cache[key] = res
        return res
    return sumfn


def check_wide_keys():
    """(function, holes) for every wide change key: reads its inputs miss, writes another writer shares."""
    report = []
    for fn, (key_field, inputs_fn, helpers, own_reads) in sorted(WIDE_KEYS.items()):
        run_acc, r_ok = function_access(fn)
        key_acc, k_ok = function_access(inputs_fn)
        if not (r_ok and k_ok):
            report.append((fn, ['function or inputs function not found']))
            continue
        covered = [f for f in fields(key_acc, 'R') if not bookkeeping(f)]
        writes = [f for f in fields(run_acc, 'W') if not bookkeeping(f) and f.split('.')[0] != key_field]
        holes = []
        for f in fields(run_acc, 'R'):
            head = f.split('.')[0]
            if bookkeeping(f) or head == key_field:
                continue
            if head in own_reads:
                if not any(conflict(f, w) for w in writes):
                    holes.append('%s (an own read it does not write)' % f)
                continue
            if not any(conflict(f, c) for c in covered):
                holes.append('%s (read, not in its inputs)' % f)
        sumfn = summary_without((fn,) + tuple(helpers), {})
        for k in sorted(raw, key=str):
            if any(name_matches(n, k) for n in (fn,) + tuple(helpers)):
                continue
            other = fields(sumfn(k), 'W')
            for w in writes:
                if any(conflict(w, o) for o in other):
                    holes.append('%s (written by %s too)' % (w, short_name(k)))
        report.append((fn, sorted(set(holes))))
    return report


# ---- writer marks: every writer of an input of a gather tells the gather when it stores a change
# A gather that is left out while its mark bit stands (the ports' request sources: bit
# kPortsIdleSources of ports_idle_mark) is exact only if each function that writes one of its inputs
# goes through the store helper that clears the bit on a change. Its inputs are what the gather
# reads of the store (less what it writes itself); a function of the sources that assigns one of
# them directly, or hands it as a writable reference to another helper, is named (a MARK line).
# The host's writes clear every mark (periph_idle_forget) and the mark lives in the store, so store
# restores carry it with the inputs.
# A gather's value is the helpers whose stores mark it: the drive's terms take the sources too, and
# the sources' helper clears both bits; the port multiplexer's minor terms read the reset hold and
# status (the sources' inputs) and a route register (the terms'), and both helpers clear their bit too.
MARKED_GATHERS = {'ports_update_sources': ('ports_source_store',),
                  'ports_update_terms': ('ports_term_store', 'ports_source_store'),
                  'port_mux_minor_terms': ('ports_minor_store', 'ports_source_store', 'ports_term_store')}
# Inputs a gather compares itself before it is left out, so their writers need no mark: the clock
# offered to pin A7 follows the main clock (its writer is on the oscillator-edge list), and the drive's
# terms test that bit against the one they took.
MARK_CHECKED_BY_GATHER = {'ports_update_terms': ('clkctrl_clkout',)}
# A mark helper's access to its mark byte is left out of the read and write sets: it clears its bit
# only where the field it stores changes, which the sets see, and the one reader that follows that
# bit (the gather) reads the field too; the byte's other bits it keeps as they stand, and nothing it
# stores follows the mark. In the sets every writer of an input would otherwise read and write the
# byte, and the oscillator-edge list would fan out through it to the byte's other readers. A restore
# of the list's writes then leaves the byte as the edge pass left it: a cleared bit only makes the
# gather run once more.
MARK_OUTSIDE_SETS = {'ports_source_store': 'ports_idle_mark', 'ports_term_store': 'ports_idle_mark',
                     'ports_minor_store': 'ports_idle_mark'}
# Functions that name an input without storing a value of the pass into it: why.
MARK_EXEMPT = {
    'osc_write_spans_init': 'takes the addresses of the fields the oscillator-edge list writes; the '
                            'restore puts them back as runs, ports_idle_mark among them (the helper writes it)',
}


def store_writes_hitting(key, cxs, hits, skip_call):
    """What function `key` writes into the store at a member path `hits` accepts, directly or through a
    callee's reference parameter (a callee `skip_call` accepts is left out), as readable lines."""
    gaps = set()
    # a member of the model itself (not of a class nested in it) reaches the store as `this`
    member = bool(re.match(r'kelto_a::Vsim_top::[^:]+$', re.sub(r'<.*>', '', demangled(key))))
    for (params, _b, _u), cx in zip(funcs[key], cxs):
        def in_store(root):
            # the model itself, or a parameter that is a reference to it (a free function's m)
            return (root == 'this' and member) or (isinstance(root, int) and root < len(params) and re.match(
                r'(kelto_a::)?Vsim_top\s*[&*]', params[root].get('type', {}).get('qualType', '')))
        for (root, path, mode) in cx.acc:
            if mode == 'W' and path and hits(path) and in_store(root):
                gaps.add('%s in %s' % ('.'.join(path), short_name(key)))
        for (ckey, _obj, pend, _fqt) in cx.calls:
            if skip_call(ckey):
                continue
            for (m, r) in pend:
                if not (r[1] and hits(r[1]) and in_store(r[0])):
                    continue
                if ckey in raw:
                    # what the helper writes through that parameter, below the path handed to it
                    writes = any(mode == 'W' and root == m[2] and hits(tuple(r[1]) + tuple(p_))
                                 for (root, p_, mode) in summary(ckey, ('mark',)))
                else:
                    modes = param_modes_from_type(m[3] or '') or []
                    writes = m[2] >= len(modes) or modes[m[2]] == 'RW'
                if writes:
                    gaps.add('%s in %s (through %s)' % ('.'.join(r[1]), short_name(key), short_name(ckey)))
    return gaps


def check_writer_marks():
    report = []
    for gather, store_helpers in sorted(MARKED_GATHERS.items()):
        acc, found = function_access(gather)
        if not found:
            report.append((gather, ['gather not found']))
            continue
        own = set(f.split('.')[0] for f in fields(acc, 'W'))
        # An input is a member path (a member of a repeated unit, `timcapt.out`): a write hits it where
        # one path starts with the other, so a writer of the unit's other members is not named.
        inputs = {tuple(f.split('.')) for f in fields(acc, 'R')}
        inputs = {f for f in inputs if f[0] not in own and f[0] not in MARK_CHECKED_BY_GATHER.get(gather, ()) and
                  not bookkeeping(f[0]) and not f[0].startswith(('EDGE', 'NETS', 'netgrp:'))}

        def hits(path):
            return any(tuple(path[:len(f)]) == f[:len(path)] for f in inputs)
        helper = re.compile('|'.join(r'(?<!\d)%d%s[EI]' % (len(h), h) for h in store_helpers))
        gaps = set()
        for key, cxs in raw.items():
            if key and helper.search(key) or short_name(key) in MARK_EXEMPT:
                continue
            gaps |= store_writes_hitting(key, cxs, hits, lambda ckey: ckey and helper.search(ckey))
        report.append((gather, sorted(gaps)))
    return report


# ---- the ports at rest: every writer of an input of the calls the rest bit leaves out clears it
# While m_portsRest stands, the calls of the ports that follow registers and other modules' outputs
# return at once (ports/members.inc): each would find nothing to do. That holds only while every
# function that writes what those calls read clears the bit (ports_rest_forget, or a store helper
# that does). Their inputs are what the calls read, through everything they call (their work out of
# line too, a stricter rule than their tests need); a function of the pass sources that writes one
# directly, or hands it as a writable reference to another function, must clear the bit itself or be
# called only from functions that do (the work out of line runs under the clear its take made),
# else it is named on a REST line. The check is by function, not by statement: a clear anywhere in
# the writer counts.
REST_LEFT_OUT = ('ports_update_sources', 'ports_invert_and_clears', 'portd_out_candidates_if_due',
                 'portd_drive', 'porte_drive', 'ports_drive_abcf', 'porta_pin_inputs', 'portbce_async_clocks',
                 'portbce_pin_inputs', 'portd_async_clocks', 'portd_pin_inputs', 'portf_pin_inputs',
                 'ports_wake_vector', 'port_mux_minor_terms_if_due',
                 # the registers' quiet test leaves out its walk of the events against the flags on
                 # the bits' own events bit (kPortsRestEvents), which the same clears end
                 'ports_events_flagged')
# The functions that clear the bit: the clear itself, the store helpers (on a change) and the mark of
# the pin logic's work after a register moved.
REST_CLEARS = ('ports_rest_forget', 'ports_rest_store_moved', 'ports_source_store', 'ports_term_store',
               'ports_minor_store', 'ports_touch')
# Inputs the calls compare themselves while the bit stands, so their writers need no clear: the clock
# offered to A7 follows the main clock, and the drives test it against the bit their terms took
# (ports_drives_rest).
REST_CHECKED_AT_SITE = ('clkctrl_clkout',)
# Writers that need no clear of their own, and why.
REST_EXEMPT = {
    '_settle__TOP__4': 'the settle evaluation of the first evaluation: no pass has set the bit yet',
    '_settle__TOP__149': 'the settle evaluation of the first evaluation: no pass has set the bit yet',
    'ports_settle': 'called by the settle evaluation alone',
    'cpu_main_clock_counters': 'forms the levels (sim_wide_41) from the input registers in the block whose '
                               'next port statement, the registers\' step, compares them with the levels it last '
                               'saw and clears the bit (ports_touch) where they moved, before any left-out call',
    'osc_write_spans_init': 'takes the addresses of the fields the oscillator-edge list writes; the put-back '
                            '(osc_put_back_writes) clears the bit',
    # The vector's other writers keep the ports' bits (5, 19, 23, 28, 29, 33, 34): each writes its own.
    'analog_cmp_wake_request': 'writes the comparator\'s wake bit of irq_wake_vec (20) alone',
    'ccl_edge_requests': 'writes the custom logic\'s wake bit of irq_wake_vec (4) alone',
    'adc_register_block_b': 'writes the ADC\'s wake bits of irq_wake_vec (21, 22) alone',
    'bod_wake_bit': 'writes the brown-out wake bit of irq_wake_vec (1) alone',
    'irq_nvm_bod_requests': 'writes the brown-out wake bit of irq_wake_vec (1) alone',
    'irq_rtc_requests': 'writes the counter\'s wake bits of irq_wake_vec (2, 3) alone',
    'twi_outputs_run': 'writes the two-wire interface\'s wake bits of irq_wake_vec (13, 14) alone',
    'usart_status_block': 'writes a serial port\'s wake bit of irq_wake_vec (16, 25, 30, 36) alone',
    'ports_wake_vector_run': 'the left-out call itself: its bits of irq_wake_vec follow irq_wake_extra, whose '
                             'writer (ports_wake_term) clears the bit',
    'ports_async_clocks': 'the capture clocks of pins 2 and 6 (port A\'s in the stage rows, every pass): the '
                          'pin\'s level and value bit they write reach the left-out calls through the stages, '
                          'whose flop moves clear the bit',
    'sense_clocks_follow': 'the sense clocks following the main clock: they write the clock-enable latches from '
                           'the enables (read whole as the enables\' word); the enables move in the select alone, '
                           'which clears the bit',
    'portd_stages': 'stores port D\'s stand mark (ports_flop_moves[kPortdStagesStand]), which no left-out call '
                    'reads; the stages\' moves of the port\'s count clear the bit',
    'clkgate_start_copies': 'copies the host\'s reset status (sim_rst_status): while it holds every reset bit the '
                            'feedback returns before its mark, so the drives run in every pass and the bit never '
                            'stands; leaving that value only ends the feedback\'s early return',
}
# Writers the sets do not see, named by hand: each must clear the bit (REST line otherwise).
REST_HAND_WRITERS = {
    'port_mux_registers': 'the route registers, through the member-pointer table (ports_term_store), '
                          'at a write and at the peripheral reset',
    'osc_unsettle': 'every write of the host: the pins\' levels, the registers, sim_reset_req',
    'periph_idle_forget': 'the markers the left-out calls test, cleared by the host',
    'osc_put_back_writes': 'a fallback\'s put-back of the oscillator-edge list\'s writes',
}


def check_rest_clears():
    gaps = set()
    inputs = set()
    for name in REST_LEFT_OUT:
        acc, found = function_access(name)
        if not found:
            gaps.add('%s not found' % name)
        inputs |= {tuple(f.split('.')) for f in fields(acc, 'R')}
    inputs = {f for f in inputs if not bookkeeping(f[0]) and f[0] not in REST_CHECKED_AT_SITE and
              not f[0].startswith(('EDGE', 'NETS', 'netgrp:'))}

    def hits(path):
        return any(tuple(path[:len(f)]) == f[:len(path)] for f in inputs)
    clear = re.compile('|'.join(r'(?<!\d)%d%s[EI]' % (len(h), h) for h in REST_CLEARS))
    callers = collections.defaultdict(set)
    clears_itself = set()
    for key, cxs in raw.items():
        for cx in cxs:
            for (ckey, _obj, _pend, _fqt) in cx.calls:
                if not ckey:
                    continue
                callers[ckey].add(key)
                if clear.search(ckey):
                    clears_itself.add(key)

    @functools.lru_cache(maxsize=None)
    def covered(key, depth=0):
        # clears the bit itself, is exempt, or runs only under callers that are covered
        if key in clears_itself or (key and clear.search(key)) or re.sub(r'<.*>', '', short_name(key)) in REST_EXEMPT:
            return True
        if depth > 12 or not callers.get(key):
            return False
        return all(covered(c, depth + 1) for c in callers[key] if c != key)
    for key, cxs in raw.items():
        if covered(key):
            continue
        gaps |= store_writes_hitting(key, cxs, hits, lambda ckey: ckey and covered(ckey))
    for name, why in REST_HAND_WRITERS.items():
        keys = [k for k in raw if k == name or re.search(r'(?<!\d)%d%s[EI]' % (len(name), name), k or '')]
        if not keys:
            gaps.add('%s (by hand: %s) not found' % (name, why))
        elif not all(covered(k) for k in keys):
            gaps.add('%s (by hand: %s) does not clear it' % (name, why))
    return sorted(gaps)


@functools.lru_cache(maxsize=None)
def demangled(key):
    """A function's qualified name from its mangled key (c++filt), without its parameters."""
    try:
        name = subprocess.run(['c++filt', key or '?'], capture_output=True, text=True).stdout.strip()
    except OSError:
        return key or '?'
    name = name.replace('(anonymous namespace)::', '')
    depth, cut = 0, len(name)
    for i, ch in enumerate(name):  # the parameter list: the first '(' outside template arguments
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth -= 1
        elif ch == '(' and depth == 0:
            cut = i
            break
    name, depth, start = name[:cut], 0, 0
    for i, ch in enumerate(name):  # a template's return type before the name
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth -= 1
        elif ch == ' ' and depth == 0:
            start = i + 1
    return name[start:]


@functools.lru_cache(maxsize=None)
def short_name(key):
    return re.sub(r'^kelto_a::(Vsim_top::)?', '', demangled(key))


# ---- self-test: the visitor's handling of arrays handed on as pointers, on a fixture
# A store of two packed arrays, written and read through pointer parameters (and one of a function
# without a body), a lambda that names a slot by its argument, an element by its index and by its
# address, a clocked function guarded by an early return, and lambdas handed to functions that call
# them (a memo's key and run, one handed on, a local one, a captured reference) or never do. Each line of SELF_TEST_WANT
# is (function, field path, mode, whether the function's summary must hold it).
SELF_TEST_SOURCE = r"""
#include <cstdint>
#include "chip_common/wide_bits.h"
namespace kelto_a {
namespace {
void put_slot1(uint32_t* w, uint8_t v) { chip::set_field(w, 9, 9, v); }
void put_any(uint32_t* w, unsigned slot, uint8_t v) { chip::set_field(w, 9 * slot, 9, v); }
uint8_t take_slot2(const uint32_t* w) { return static_cast<uint8_t>(chip::get_field(w, 18, 9)); }
void forward(uint32_t* w) { put_slot1(w, 1); }
uint32_t peek(const uint32_t* w);  // no body here: its parameter's type says it only reads
template <class F>
void call_it(F f) { f(); }
template <class F>
void pass_on(F f) { call_it(f); }
template <class F>
void keep_it(F) {}
}  // namespace
struct ArrayFixture {
  uint32_t resp[2];
  uint32_t other[2];
  uint8_t a, b, c, d;
  bool rise() const;
  void writes_slot1() { put_slot1(resp, a); }
  void writes_any() { put_any(other, a, b); }
  void reads_slot2() { c = take_slot2(resp); }
  void forwards() { forward(other); }
  void lambda_slot() {
    auto put = [this](unsigned slot, uint8_t v) { chip::set_field(resp, 9 * slot, 9, v); };
    put(3, d);
  }
  void element() { other[1] = a; }
  void address() { *(&other[1] + 0) = a; }
  void reads_unknown() { c = static_cast<uint8_t>(peek(resp)); }
  void guarded() {
    if (!rise()) return;
    d = a;
  }
  void row() { guarded(); }
  template <class K, class R>
  void memo(K key_of, R run) {
    if (key_of()) run();
  }
  void hands_lambdas() { memo([this] { return b != 0; }, [this] { c = a; }); }
  void hands_on() {
    uint8_t& r = d;
    pass_on([&] { r = b; });
  }
  void hands_local() {
    auto put = [this] { other[0] = b; };
    call_it(put);
  }
  void hands_unused() { keep_it([this] { a = c; }); }
};
}  // namespace kelto_a
"""
SELF_TEST_WANT = (
    ('writes_slot1', 'resp.[9:18]', 'W', True), ('writes_slot1', 'resp', 'R', False),
    ('writes_any', 'other', 'W', True),
    ('reads_slot2', 'resp.[18:27]', 'R', True), ('reads_slot2', 'resp', 'W', False),
    ('forwards', 'other.[9:18]', 'W', True),
    ('lambda_slot', 'resp.[27:36]', 'W', True), ('lambda_slot', 'd', 'R', True),
    ('element', 'other.[32:64]', 'W', True), ('address', 'other', 'W', True),
    ('reads_unknown', 'resp', 'R', True), ('reads_unknown', 'resp', 'W', False),
    ('hands_lambdas', 'b', 'R', True), ('hands_lambdas', 'a', 'R', True), ('hands_lambdas', 'c', 'W', True),
    ('hands_on', 'd', 'W', True), ('hands_on', 'b', 'R', True),
    ('hands_local', 'other.[0:32]', 'W', True),
    ('hands_unused', 'a', 'W', False), ('hands_unused', 'c', 'R', False),
)


def self_test():
    """The fixture's sets against SELF_TEST_WANT, the ranges' conflicts and the early return's clocked
    step: the lines that fail (SELFTEST), none when the visitor holds."""
    tmp = tempfile.mkdtemp()
    try:
        src = os.path.join(tmp, 'array_fixture.cpp')
        with open(src, 'w') as fh:
            fh.write(SELF_TEST_SOURCE)
        out = subprocess.run(['clang++', '-std=c++17', '-I', ROOT, '-fsyntax-only', '-Xclang', '-ast-dump=json',
                              '-Xclang', '-ast-dump-filter=kelto_a::', src], capture_output=True, text=True, check=True).stdout
        with open(os.path.join(tmp, 'ast.json'), 'w') as fh:
            fh.write(out)
        objs = load(os.path.join(tmp, 'ast.json'))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    saved = (dict(funcs), dict(raw), dict(summ))
    funcs.clear(), raw.clear(), summ.clear(), _param_called.clear()
    fails = []
    try:
        u = index_unit(objs)
        for o in objs:
            walk_decls(o, u)
        for key, defs in funcs.items():
            raw[key] = [analyse_body(p, b, uu) for (p, b, uu) in defs]

        def key_of(name):
            return next((k for k in funcs if re.search(r'12ArrayFixture%d%sEv$' % (len(name), name), k or '')), None)
        for name, field, mode, present in SELF_TEST_WANT:
            k = key_of(name)
            got = field in fields(summary(k), mode) if k else None
            if got is not present:
                fails.append('%s: %s %s %s' % (name, 'misses' if present else 'has', mode, field))
        for a, b, want in (('resp.[9:18]', 'resp.[18:27]', False), ('resp.[9:18]', 'resp.[17:20]', True),
                           ('resp.[9:18]', 'resp', True), ('resp.[9:18]', 'other.[9:18]', False)):
            if conflict(a, b) is not want:
                fails.append('conflict(%s, %s) is not %s' % (a, b, want))
        k = key_of('row')
        params, body, uu = funcs[k][0]
        steps = steps_of(body.get('inner', []), params, uu, 'pass/row', 0, set(), 1) if k else []
        guarded = [st for st in steps if 'd' in st['writes']]
        if len(guarded) != 1 or guarded[0]['kind'] != 'clocked' or 'a' in guarded[0]['reads']:
            fails.append('guarded: the statement after `if (!rise()) return;` is no clocked step reading the edge alone')
    finally:
        funcs.clear(), raw.clear(), summ.clear(), _param_called.clear()
        funcs.update(saved[0]), raw.update(saved[1]), summ.update(saved[2])
    return fails


def main():
    # The visitor is checked on its fixture first (--self-test: that alone).
    fails = self_test()
    for f in fails:
        print('SELFTEST %s' % f)
    if fails or '--self-test' in sys.argv:
        return 1 if fails else 0
    build = int(sys.argv[1]) if len(sys.argv) > 1 else 2
    keep = os.environ.get('PASS_ORDER_AST')  # a directory to keep (and reuse) the syntax trees in
    if keep:
        return run(build, keep, keep)
    # The syntax trees take over a gigabyte: gone when the run ends, stopped or not.
    tmp = tempfile.mkdtemp()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    try:
        return run(build, None, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def run(build, keep, tmp):
    READS.ignore(tmp)
    if os.environ.get('PASS_ORDER_DUMP'):
        READS.ignore(os.environ['PASS_ORDER_DUMP'])
    kept = sorted(os.path.join(tmp, f) for f in os.listdir(tmp) if f.endswith('.json')) if keep else []
    if kept:
        paths = kept
        if sorted(os.path.basename(p) for p in kept) != sorted(r.replace('/', '_') + '.json' for r in pass_sources()):
            print('KEPT TREES: the pass sources differ from the trees kept in %s; remove them' % keep)
            return 1
    else:
        paths = dump_sources(build, tmp)
    for path in paths:
        if not os.path.exists(path + '.inputs'):
            print('KEPT TREES: %s has no record of its inputs; remove the trees in %s' % (path, keep))
            return 1
        READS.load(path + '.inputs')
    units = []
    for path in paths:
        objs = load(path)
        u = index_unit(objs)
        for o in objs:
            walk_decls(o, u)
        units.append((objs, u))
    for key, defs in funcs.items():
        raw[key] = [analyse_body(p, b, u) for (p, b, u) in defs]
    for key in raw:
        for helper, mark in MARK_OUTSIDE_SETS.items():
            if re.search(r'(?<!\d)%d%s[EI]' % (len(helper), helper), key or ''):
                summ[key] = {a for a in summary(key) if not (a[0] == 'this' and a[1] == (mark,))}
    memos = check_memos(units, part_fields([objs for objs, _ in units]))
    key = [k for k in funcs if 'eval_passILb0ELj0E' in k][0]
    params, body, u = funcs[key][0]
    S = steps_of(body.get('inner', []), params, u, 'pass', None, set())
    if os.environ.get('PASS_ORDER_DUMP'):
        with open(os.environ['PASS_ORDER_DUMP'], 'w') as fh:
            json.dump([dict(s, reads=sorted(s['reads']), writes=sorted(s['writes']),
                            body_reads=sorted(s.get('body_reads', ())), callee=callee_of(s)) for s in S],
                      fh, indent=0)
        wake = {}
        for name in REST_WAKE_TESTS:
            reads, found = function_reads(name)
            wake[name] = reads if found else None
        with open(os.environ['PASS_ORDER_DUMP'] + '.wake.json', 'w') as fh:
            json.dump(wake, fh, indent=0)
        READS.add_scripts()
        READS.save(os.environ['PASS_ORDER_DUMP'] + '.inputs.json')
    snap, after_comb, unplaced = analyse(S)
    print('steps: %d (%d clocked, %d mixed)' % (len(S), sum(s['kind'] == 'clocked' for s in S),
                                                  sum(s['kind'] == 'mixed' for s in S)))
    for t in sorted(snap):
        print('snapshot before top-level statement %d (%s): %s' % (t, next(s['label'] for s in S if s['top'] == t),
                                                                 ', '.join(sorted(snap[t]))))
    for t in sorted(after_comb):
        print('after-combinational at statement %d: %s' % (t, ', '.join(sorted(after_comb[t]))))
    for u_ in unplaced:
        print('UNPLACED %s read in %s after %s (last writer %s)' % u_)
    unknown = [str(n) for n, _ in unknown_callees.most_common()]
    print('calls without a body in the pass sources: %s' % ', '.join(unknown))
    holes = 0
    for site, missing in memos:
        if missing:
            holes += 1
            print('MEMO %s: read or written, in neither its part nor its key: %s' % (site, ', '.join(missing)))
        else:
            print('memo %s: complete' % site)
    for fn, gaps in check_wide_keys():
        if gaps:
            holes += 1
            print('WIDE %s: %s' % (fn, '; '.join(gaps)))
        else:
            print('wide key %s: its inputs hold every read, and it alone writes its outputs' % fn)
    for gather, gaps in check_writer_marks():
        if gaps:
            holes += 1
            print('MARK %s: written without its mark: %s' % (gather, ', '.join(gaps)))
        else:
            print('mark %s: every writer of its inputs marks a change' % gather)
    rest_gaps = check_rest_clears()
    if rest_gaps:
        holes += 1
        print('REST the ports at rest: a writer of an input of the left-out calls does not clear the bit: %s' %
              ', '.join(rest_gaps))
    else:
        print('rest the ports at rest: every writer of an input of the left-out calls clears the bit')
    return 1 if holes or not memos else 0


if __name__ == '__main__':
    sys.exit(main())
