#!/usr/bin/env python3
"""Backward dependencies of the family B evaluation pass, checked against the repeat test's lists.

The evaluation loop leaves out a pass when the repeat test (family_b/model/schedule_repeat.cpp)
shows that it would change nothing. That test is exact only while its lists name every signal that
a step of the pass reads before a later step of the same pass writes it. This script reads the
pass's sources through clang's JSON syntax tree, works out for every statement of the pass (the
combinational blocks split into their module calls, in order) the signals it reads and writes
(through member calls, reference parameters and local references; array elements are not told
apart), and reports:
  - signals read before a later step writes them, missing from late_inputs_at_start;
  - readers whose signal a clocked step writes earlier in the pass (they need a snapshot where they
    read; compare with the other lists of schedule_repeat.cpp by hand);
  - signals a combinational step writes and a later clocked step overwrites, missing from the
    combinational_after_* lists;
  - direct nets written after one of their edge tests (the repeat test assumes none).
The I/O read path reads through the register map's function pointers and the write side writes the
write selects through member pointers; both are added from access/io_map.cpp and
io_bus/io_read_ports.h. Run it after adding, moving or changing a step of the family B pass:

    python3 scripts/family_b_pass_order.py [--write] [build]   # needs clang++; exit status 1 on a gap

(build: the KELTO_B_BUILD value, 2 by default.) It also generates the activity gates' lists
(family_b/model/activity_lists.inc, see family_b/model/activity.md): every
`if (stale(kGateX)) { fn(); settled(kGateX); }` in the family's sources gets the store fields fn reads
and writes; a stale file is a gap, --write rewrites it and records the sha256 of every input the
run read (the sources and headers clang parsed, the files and directory listings read here, the
scripts) and of the list in family_b/model/generated_lists.inputs (scripts/generated_lists.py, a
test, finds the file stale without clang).
"""
import collections, json, os, re, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

import generated_lists

# Every project file a run reads (the list's digest, family_b/model/generated_lists.inputs).
READS = generated_lists.track()
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
def load(path):
    s = open(path).read()
    dec = json.JSONDecoder()
    i, out = 0, []
    n = len(s)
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

FUNC_KINDS = {'FunctionDecl', 'CXXMethodDecl', 'CXXConstructorDecl'}

funcs = {}  # name -> list of (params, body)
templ_eval_pass = None
# The arrays of change marks a marked call names (`static constexpr ChangeMark kFuseMarks[] = {...}`):
# name -> the marks, in order.
mark_arrays = {}

def walk_decls(node, cls=None):
    k = node.get('kind')
    if k == 'VarDecl' and 'ChangeMark' in node.get('type', {}).get('qualType', '') and node.get('inner'):
        mark_arrays[node.get('name')] = tuple(re.findall(r'"kind": "EnumConstantDecl", "name": "(kMark[A-Za-z0-9]*)"',
                                                         json.dumps(node['inner'])))
        return
    if k in FUNC_KINDS:
        inner = node.get('inner', [])
        body = [c for c in inner if c.get('kind') == 'CompoundStmt']
        if body:
            params = [c for c in inner if c.get('kind') == 'ParmVarDecl']
            funcs.setdefault(node.get('name'), []).append((params, body[0], node))
        return
    for c in node.get('inner', []) or []:
        walk_decls(c, cls)


def is_ref_type(qt):
    return qt.rstrip().endswith('&') or '*' in qt

def strip(node):
    while node.get('kind') in ('ParenExpr',) or (node.get('kind') == 'ImplicitCastExpr' and node.get('castKind') in ('NoOp', 'ArrayToPointerDecay', 'UncheckedDerivedToBase', 'DerivedToBase')):
        node = node['inner'][0]
    return node

class Ctx:
    def __init__(self, params):
        self.param_idx = {}
        for i, p in enumerate(params):
            if is_ref_type(p.get('type', {}).get('qualType', '')):
                self.param_idx[p['id']] = i
        self.alias = {}
        self.acc = []    # (root, path, mode)   mode 'R','W'
        self.calls = []  # (callee, objroot, objpath, [(i, root, path)], calltype)
        self.lambdas = {}  # local lambda's id -> (params, body) of its call operator

def lv(node, cx):
    """(root, path) of an lvalue designating this's field or a reference parameter's field."""
    k = node.get('kind')
    if k == 'ParenExpr':
        return lv(node['inner'][0], cx)
    if k == 'ImplicitCastExpr':
        if node.get('castKind') in ('NoOp', 'ArrayToPointerDecay', 'UncheckedDerivedToBase', 'DerivedToBase'):
            return lv(node['inner'][0], cx)
        return None
    if k == 'MemberExpr':
        base = strip(node['inner'][0])
        name = node.get('name')
        if base.get('kind') == 'CXXThisExpr':
            return ('this', (name,))
        b = base
        if node.get('isArrow'):
            # p->x: p a pointer parameter
            if b.get('kind') == 'ImplicitCastExpr' and b.get('castKind') == 'LValueToRValue':
                b = b['inner'][0]
        r = lv(b, cx)
        if r is None:
            return None
        return (r[0], r[1] + (name,))
    if k == 'ArraySubscriptExpr':
        base = node['inner'][0]
        b = base
        if b.get('kind') == 'ImplicitCastExpr' and b.get('castKind') == 'LValueToRValue':
            b = b['inner'][0]  # pointer parameter indexed
        r = lv(b, cx)
        if INDEXED and r is not None and r[1]:
            i = const_index(node['inner'][1])
            if i is not None:  # an element of a field array named by a constant: `port[kPortB]`, `usart[1]`
                r = (r[0], r[1][:-1] + ('%s[%s]' % (r[1][-1], i),))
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

# While set, an element of a field array at a constant index (a literal or an enumerator) is told
# apart from the others (`port[kPortB].pins`); the fixed-point memos' check analyses their functions so.
INDEXED = False


def const_index(node):
    while node.get('kind') in ('ImplicitCastExpr', 'ParenExpr', 'ConstantExpr') and node.get('inner'):
        node = node['inner'][0]
    if node.get('kind') == 'IntegerLiteral':
        return node.get('value')
    d = node.get('referencedDecl', {}) if node.get('kind') == 'DeclRefExpr' else {}
    return d.get('name') if d.get('kind') == 'EnumConstantDecl' else None


def opname(node):
    f = node['inner'][0]
    while f.get('kind') in ('ImplicitCastExpr', 'ParenExpr'):
        f = f['inner'][0]
    return f.get('referencedDecl', {}).get('name') if f.get('kind') == 'DeclRefExpr' else None

def visit_indices(node, cx):
    """Visit the index expressions along an lvalue chain (as reads)."""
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
    # "ret (T1, T2 &, const T3 &)" -> list of modes per param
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
    modes = []
    for p in parts:
        if p.endswith('&') or '*' in p or p.endswith(']'):
            modes.append('R' if p.startswith('const ') and '*' not in p else 'RW')
        else:
            modes.append('R')
    return modes

IGNORED_CALLEES = {'step', 'combinational', 'probeStep', 'operator()'}
# The template every marked call goes through (schedule_members.inc): markedCall(state, marks,
# inputs, run, ran), the last three lambdas written at the call.
MARKED_CALL = 'markedCall'

def callee_info(node):
    k = node['kind']
    inner = node.get('inner', [])
    if k == 'CXXMemberCallExpr':
        me = strip(inner[0])
        if me.get('kind') != 'MemberExpr':
            return None, None, None, inner[1:], None
        name = me.get('name')
        base = strip(me['inner'][0])
        if base.get('kind') == 'CXXThisExpr':
            obj = 'this'
        else:
            obj = base
        return name, obj, me.get('type', {}).get('qualType'), inner[1:], me
    if k == 'CXXOperatorCallExpr':
        f = strip(inner[0])
        if f.get('kind') == 'ImplicitCastExpr':
            f = f['inner'][0]
        d = f.get('referencedDecl', {}) if f.get('kind') == 'DeclRefExpr' else {}
        return d.get('name'), 'op', d.get('type', {}).get('qualType'), inner[1:], None
    f = inner[0]
    while f.get('kind') in ('ImplicitCastExpr', 'ParenExpr'):
        f = f['inner'][0]
    if f.get('kind') == 'DeclRefExpr':
        d = f.get('referencedDecl', {})
        return d.get('name'), None, d.get('type', {}).get('qualType'), inner[1:], None
    if f.get('kind') == 'MemberExpr':
        return f.get('name'), None, f.get('type', {}).get('qualType'), inner[1:], None
    if f.get('kind') == 'UnresolvedLookupExpr':
        return f.get('name'), None, None, inner[1:], None
    return None, None, None, inner[1:], None

def lambda_of(init):
    """(parameters, body) of the call operator of a lambda that initialises a local, or None."""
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
    return found[-1] if found else None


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
        visit(node['inner'][0], 'R', cx); return
    if k == 'ImplicitCastExpr' and isinstance(mode, tuple) and node.get('castKind') in ('NoOp', 'UncheckedDerivedToBase', 'DerivedToBase'):
        # an argument bound to a const reference: the callee's own accesses through it count
        visit(node['inner'][0], mode, cx); return
    if k == 'BinaryOperator' and node.get('opcode') == '=':
        visit(node['inner'][0], 'W', cx); visit(node['inner'][1], 'R', cx); return
    if k == 'CompoundAssignOperator':
        visit(node['inner'][0], 'RW', cx); visit(node['inner'][1], 'R', cx); return
    if k == 'UnaryOperator' and node.get('opcode') == '&' and \
            node['inner'][0].get('type', {}).get('qualType', '').startswith('const '):
        # the address of a const lvalue (a run of fields copied from its first): read only
        visit(node['inner'][0], 'R', cx); return
    if k == 'UnaryOperator' and node.get('opcode') in ('++', '--', '&'):
        visit(node['inner'][0], 'RW', cx); return
    if k in ('CallExpr', 'CXXMemberCallExpr', 'CXXOperatorCallExpr'):
        name, obj, fqt, args, me = callee_info(node)
        if k == 'CXXOperatorCallExpr' and name == 'operator()' and args:
            lam = strip(args[0])
            lam = cx.lambdas.get(lam.get('referencedDecl', {}).get('id')) if lam.get('kind') == 'DeclRefExpr' else None
            if lam is not None:
                # A call of a lambda defined in this body: its body runs here, each reference parameter
                # standing for its argument (writes through them are the caller's writes).
                lparams, lbody = lam
                for p, a in zip(lparams, args[1:]):
                    r = lv(a, cx) if is_ref_type(p.get('type', {}).get('qualType', '')) else None
                    if r is not None:
                        cx.alias[p['id']] = r
                        visit_indices(a, cx)
                    else:
                        visit(a, 'R', cx)
                for a in args[1 + len(lparams):]:
                    visit(a, 'R', cx)
                visit(lbody, 'R', cx)
                return
        if name == MARKED_CALL:
            # The marked-call template runs the lambdas it is handed (the compared inputs, the
            # functions, what a run advances) in this frame; its own state and marks are bookkeeping.
            for a in args:
                lam = lambda_of(a)
                visit(lam[1] if lam is not None else a, 'R', cx)
            return
        if name in IGNORED_CALLEES:
            # lambdas of the schedule's probe; a local lambda's body is visited where it is defined
            for a in args:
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
        objpath = None
        if obj == 'this':
            objpath = ('this', ())
        elif isinstance(obj, dict):
            r = lv(obj, cx)
            if r is not None:
                objpath = r
                visit_indices(obj, cx)
                # a method of a member object: conservatively reads and writes it unless resolved
            else:
                visit(obj, 'R', cx)
        bind = []
        cx_pending_before = len(cx.pending)
        for i, a in enumerate(args):
            visit(a, ('ARG', name, i, fqt), cx)
        cx.calls.append((name, objpath, cx.pending[cx_pending_before:], fqt))
        del cx.pending[cx_pending_before:]
        return
    if k == 'VarDecl':
        qt = node.get('type', {}).get('qualType', '')
        inner = node.get('inner', [])
        lam = lambda_of(inner[0]) if inner else None
        if lam is not None:
            cx.lambdas[node['id']] = lam
        if qt.rstrip().endswith('&') and inner:
            r = lv(inner[0], cx)
            if r is not None:
                cx.alias[node['id']] = r
                visit_indices(inner[0], cx)
                return
        for c in inner:
            visit(c, 'R', cx)
        return
    if k == 'CXXConstructExpr':
        for c in node.get('inner', []):
            visit(c, 'R', cx)
        return
    for c in node.get('inner', []) or []:
        visit(c, 'R' if not isinstance(mode, tuple) else 'R', cx)

# Summaries: name -> set of (root, path, mode), root 'this' or param index
summ = {}
raw = {}

def analyse_body(params, body):
    cx = Ctx(params)
    cx.pending = []
    visit(body, 'R', cx)
    return cx


unknown_callees = collections.Counter()

# Unit memos: a memoised function of one unit (its first parameter) -> the memo struct in
# schedule_members.inc that keeps, beside the unit, the other store fields the function reads, the
# wrapper the pass calls with the unit's index, and the store array of the units.
UNIT_MEMOS = {'usart_seq_nets': ('UsartSeqMemo', 'usart_seq_nets_memo', 'usart')}
MEMO_WRAPPERS = {wrapper: (fn, unit) for fn, (memo, wrapper, unit) in UNIT_MEMOS.items()}
# Value memos (family_b/model/activity.md, section 11): function -> (its memo struct, the wrapper
# the pass calls, the step that calls it, or the function itself where a block calls the wrapper,
# and the fields it reads only while not quiet). The memo keeps every other field the function reads
# (other than the outputs it wrote first); no other statement of the pass writes its outputs. A memo
# with fields read only while not quiet leaves its call out only after a quiet run (its wrapper
# computes the condition from the kept fields; the checking mode tests it).
VALUE_MEMOS = {'device_config_lookup': ('DeviceConfigMemo', 'device_config_lookup_memo', 'kDeviceConfigLookup', set()),
               'lock_group_decode': ('LockGroupMemo', 'lock_group_decode_memo', 'lock_group_decode', set()),
               # idle: the instruction, the Z pair, the boot-section decode and the bus count only
               # while a command is armed, carried or written
               'spm_nets': ('SpmNetsMemo', 'spm_nets_memo', 'spm_nets',
                            {'core_op_attr', 'core_busy', 'iflshifrww_exec_in_boot', 'spm_lock', 'spm_rd_arm',
                             'core_regs', 'flash_size_fill', 'io__DOT__iflshifrww__DOT__pcmaxmask', 'all_boot',
                             'io_addr', 'io_wr_data'})}
VALUE_MEMO_WRAPPERS = {wrapper: fn for fn, (memo, wrapper, step, nq) in VALUE_MEMOS.items()}
# The members that hold the memos and their test seams (schedule_members.inc): outside the store.
VALUE_MEMO_MEMBERS = ('m_deviceConfigMemo', 'm_deviceConfigSigDropped', 'm_lockGroupMemo', 'm_lockGroupCoreTestDropped',
                      'm_spmNetsMemo', 'm_spmStrobeDropped', 'm_nvmMemosStirDropped',
                      'm_stageClockMemo', 'm_stageClockCountDropped', 'm_stageClockChecking')
# Fixed-point memos (activity.md, section 11): function -> (its memo struct in schedule_members.inc,
# the outputs its wrapper compares after a run). The memo keeps every field the function reads or
# writes (a whole array where it keeps it whole), and the function writes nothing but those outputs;
# any other read or write, or a call without a body, is a gap.
# A memo of one port's pads keeps only the elements of the store arrays that they read or write at a
# constant index (`port[kPortE].pins`: F(port, kPortE, pins) in its list), so the check tells the
# elements apart; an element read at an index that is not a constant needs the field of every unit.
FIXPOINT_MEMOS = {'port_pads_a': ('PadsMemoA', {'port[kPortA]', 'usart[2].in_use'}),
                  'port_pads_b': ('PadsMemoB', {'port[kPortB]', 'usart[1].in_use'}),
                  'port_pads_c': ('PadsMemoC', {'port[kPortC]'}),
                  'port_pads_d': ('PadsMemoD', {'port[kPortD]', 'usart[0].in_use'}),
                  'port_pads_e': ('PadsMemoE', {'port[kPortE]'})}
FIXPOINT_MEMO_WRAPPERS = {fn + '_memo': fn for fn in FIXPOINT_MEMOS}
FIXPOINT_MEMO_MEMBERS = ('m_padsMemo', 'm_padsTxEnableDropped', 'm_padsSelectPinDropped')


def summary(name, stack=()):
    if name in summ:
        return summ[name]
    if name in stack:
        return set()
    if name in VALUE_MEMO_WRAPPERS:
        # A value memo's call stands for its function (the memo's compare and copy are bookkeeping).
        summ[name] = summary(VALUE_MEMO_WRAPPERS[name], stack + (name,))
        return summ[name]
    if name in FIXPOINT_MEMO_WRAPPERS:
        # A fixed-point memo's call stands for its function (the memo's compare and copy are bookkeeping).
        summ[name] = summary(FIXPOINT_MEMO_WRAPPERS[name], stack + (name,))
        return summ[name]
    if name in MEMO_WRAPPERS:
        # A unit memo's call stands for its function on the unit (the memo's own compare and copy
        # are bookkeeping): what the function does to its unit parameter it does to the unit array.
        inner, unit = MEMO_WRAPPERS[name]
        res = set()
        for (root, path, mode) in summary(inner, stack + (name,)):
            if root == 0:
                res.add(('this', (unit,) + tuple(path), mode))
            elif root in ('this', '?'):
                res.add((root, path, mode))
        summ[name] = res
        return res
    res = set()
    for cx in raw.get(name, []):
        res |= resolve(cx, stack + (name,))
    summ[name] = res
    return res

def subst(root, path, objpath, argmap):
    """Map a callee access (root, path) into the caller's terms."""
    if root == 'this':
        if objpath is None:
            return None
        return (objpath[0], objpath[1] + path)
    if root in argmap:
        a = argmap[root]
        return (a[0], a[1] + path)
    return 'drop'

def resolve(cx, stack):
    res = set(cx.acc)
    for (name, objpath, pend, fqt) in cx.calls:
        argmap = {}
        for (m, r) in pend:
            argmap[m[2]] = r
        if name in raw:
            s = summary(name, stack)
            touched = set()
            for (root, path, mode) in s:
                if root == 'this' and objpath is None:
                    continue  # free function: no this
                t = subst(root, path, objpath if objpath is not None else None, argmap)
                if t is None or t == 'drop':
                    continue
                if t == ('this', ()):
                    # `*this` handed to a function: its field accesses through it are this object's
                    # (above); the object as a whole (its address for an offset or a view, a register
                    # table's peek) is no field access and counts as none.
                    continue
                res.add((t[0], t[1], mode))
                if root != 'this':
                    touched.add(root)
            # a reference argument the callee never touches: nothing
        else:
            unknown_callees[name] += 1
            res.add(('?', (name or '<indirect>',), 'X'))  # a call without a body (see activity_gates)
            modes = param_modes_from_type(fqt or '') if fqt else None
            for i, r in argmap.items():
                if r == ('this', ()):
                    continue  # the whole object (see below)
                md = 'RW' if modes is None or i >= len(modes) else modes[i]
                if md == 'RW':
                    res.add((r[0], r[1], 'R')); res.add((r[0], r[1], 'W'))
                else:
                    res.add((r[0], r[1], 'R'))
            if objpath is not None and objpath[1]:
                res.add((objpath[0], objpath[1], 'R')); res.add((objpath[0], objpath[1], 'W'))
    return res

# The flags of the pass's instance (kRest, kMonitorsRest, kUnitsRest; kTimersRest: the timers out
# whatever the units' bits say), which the pass tests before the rest groups' nets it calls next to a
# combinational block: such a test is a rest test as one of m_rest is.
INSTANCE_FLAGS = ('kRest', 'kMonitorsRest', 'kTimersRest', 'kUnitsRest')


def rest_condition(cond):
    txt = json.dumps(cond)
    return '"name": "m_rest"' in txt or any('"name": "%s"' % f in txt for f in INSTANCE_FLAGS)


def stmt_label(s):
    # find the PassStep name in the statement
    txt = json.dumps(s)
    # (kAwake, kMonitorsAwake: the constant terms of the rest groups' guards, not steps; the instance's
    # flags, tested before the nets the pass calls next to a block)
    m = [n for n in re.findall(r'"name": "(k[A-Z][A-Za-z0-9]*)"', txt) if n not in ('kAwake', 'kMonitorsAwake') + INSTANCE_FLAGS]
    if not m:
        m = re.findall(r'"name": "(_combo__TOP__[0-9]+|_sequent__TOP__[0-9]+)"', txt)
    return m[0] if m else s.get('kind')


def lambdas_in(body):
    """The lambdas a body defines in its locals: id -> (params, body), for statements that call them."""
    found = {}

    def find(n):
        if isinstance(n, dict):
            if n.get('kind') == 'VarDecl' and n.get('inner'):
                lam = lambda_of(n['inner'][0])
                if lam is not None:
                    found[n['id']] = lam
            for c in n.get('inner', []) or []:
                find(c)
    find(body)
    return found


def acc_of(node, params, lambdas=None):
    cx = Ctx(params); cx.pending = []
    cx.lambdas.update(lambdas or {})
    visit(node, 'R', cx)
    return resolve(cx, ('eval_pass',))

def flatten(node, params, label, depth=0, lambdas=None):
    """Units of an unconditional statement, in execution order (the statements of a function body
    split one by one see the lambdas the body defines)."""
    k = node.get('kind')
    if k == 'CompoundStmt':
        res = []
        for c in node.get('inner', []):
            res += flatten(c, params, label, depth, lambdas)
        return res
    if k == 'ExprWithCleanups':
        return flatten(node['inner'][0], params, label, depth, lambdas)
    if k == 'IfStmt' and '"name": "stale"' in json.dumps(node['inner'][0]):
        return flatten(node['inner'][1], params, label, depth, lambdas)  # an activity gate: its function
    if (k == 'IfStmt' and label.split('/')[-1].startswith('_combo__') and not node.get('isConstexpr')
            and not node.get('hasInit') and not node.get('hasVar') and rest_condition(node['inner'][0])):
        # Calls made conditional at a block's call site on the rest pass (one rest test for several
        # nets, `!m_rest.pass || ...`): the condition is a unit of its own, read where it stands, and
        # each branch's statements are followed as the block's own are, each call under its own
        # label, so the calls keep their reads, writes and mark writers. The lists are for the full
        # instance, in which such a test always holds (m_rest.pass is false there): the calls run. The
        # nets the pass calls next to a block test the instance's flags (`if (!kMonitorsRest) ...`)
        # alike, under the block's label.
        res = [(label, acc_of(node['inner'][0], params, lambdas))]
        for c in node['inner'][1:]:
            res += flatten(c, params, label, depth, lambdas)
        return res
    if k == 'CXXMemberCallExpr' and callee_info(node)[0] == MARKED_CALL:
        # A marked call: its compare of the inputs, then the functions (each call under its own label,
        # as a plain call in the wrapper), then what a run advances, in the order the template runs them.
        lams = [lambda_of(a) for a in callee_info(node)[3]]
        if len(lams) != 5 or None in lams[2:]:
            raise SystemExit('a markedCall whose inputs, run and ran are not lambdas written at the call (%s)' % label)
        res = [(label, acc_of(lams[2][1], params, lambdas))]
        run = flatten(lams[3][1], params, label, depth, lambdas)
        res += run
        res.append((label, acc_of(lams[4][1], params, lambdas)))
        marked_taken_gaps(label.split('/')[-1], res[0][1], run + res[-1:])
        return res
    if k in ('CallExpr', 'CXXMemberCallExpr') and depth < 8:
        name, obj, fqt, args, me = callee_info(node)
        # A fixed-point memo's call stands for its function (it runs it or leaves the store as it is).
        name = FIXPOINT_MEMO_WRAPPERS.get(name, name) if obj == 'this' and not args else name
        if obj == 'this' and (not args or name.startswith('_combo__')) and name in raw and len(funcs[name]) == 1:
            p, b, n = funcs[name][0]
            return flatten(b, p, label + '/' + name, depth + 1, lambdas_in(b))
    a = acc_of(node, params, lambdas)
    return [(label, a)]

# A marked call takes the inputs it compares after its run (the template forms them only where its marks
# stand). One taken as read (MarkedTaken's first value, the default) must write none of them, in its
# functions or its advances: then they are what the run read. name -> the gaps found.
TAKEN_GAPS = {}


def marked_taken(wrapper):
    """The MarkedTaken value of the wrapper's markedCall (0: as read), from the instances' mangled names."""
    for (_p, _b, node) in funcs.get(MARKED_CALL, []):
        mg = node.get('mangledName', '')
        m = re.search(r'MarkedTakenE(\d+)E', mg)
        if m and re.search(r'ZNS0_%d%sEv' % (len(wrapper), re.escape(wrapper)), mg):
            return int(m.group(1))
    return None


def marked_taken_gaps(wrapper, inputs, run):
    taken = marked_taken(wrapper)
    if taken is None:
        TAKEN_GAPS.setdefault(wrapper, set()).add('no instance of the template found for it')
        return
    if taken != 0:
        return
    reads = {'.'.join(str(x) for x in p) for (r, p, m) in inputs if r == 'this' and 'R' in m and p and not bookkeeping(str(p[0]))}
    writes = {'.'.join(str(x) for x in p) for (_l, a) in run for (r, p, m) in a
              if r == 'this' and 'W' in m and p and not bookkeeping(str(p[0]))}
    hit = sorted({f for f in reads for w in writes if conflict(f, w)})
    if hit:
        TAKEN_GAPS.setdefault(wrapper, set()).add('taken as read, but its run writes what it compares: %s' % ', '.join(hit))


def fields(a, mode):
    return sorted(set('.'.join(p) for (r, p, m) in a if m == mode and r == 'this'))

def step_group(s):
    """A group of steps behind one test (the start-up delays' ripple chains): a plain `if` without an
    `else` whose body is two or more guarded steps and nothing else."""
    if s.get('kind') != 'IfStmt' or s.get('isConstexpr') or s.get('hasElse') or len(s.get('inner', [])) != 2:
        return None
    body = s['inner'][1]
    kids = body.get('inner', []) if body.get('kind') == 'CompoundStmt' else []
    if len(kids) < 2 or any(c.get('kind') != 'IfStmt' or not c.get('inner') for c in kids):
        return None
    if not all(re.search(r'"name": "k[A-Z]', json.dumps(c['inner'][1:])) for c in kids):
        return None
    return kids


def pass_statements(params, stmts):
    out = []
    for idx, s in enumerate(stmts):
        k = s.get('kind')
        label = stmt_label(s)
        group = step_group(s)
        if group is not None:
            # Each step of the group as if it stood alone, its guard reading the group's test as well.
            outer = fields(acc_of(s['inner'][0], params), 'R')
            for st in pass_statements(params, group):
                st['idx'] = idx
                st['cond'] = sorted(set(st['cond']) | set(outer))
                st['reads'] = sorted(set(st['reads']) | set(outer))
                out.append(st)
            continue
        if k == 'IfStmt':
            cond = s['inner'][0]
            condtxt = json.dumps(cond)
            if 'combinational' in condtxt and 'rise' not in condtxt:
                for (lab, a) in flatten(s['inner'][1], params, label):
                    out.append(dict(idx=idx, label=lab, conditional=False, cond=fields(a, 'R'), reads=fields(a, 'R'), writes=fields(a, 'W')))
                continue
            ca = acc_of(cond, params)
            ba = set(ca)
            for c in s['inner'][1:]:
                ba |= acc_of(c, params)
            out.append(dict(idx=idx, label=label, conditional=True, cond=fields(ca, 'R'), reads=fields(ba, 'R'), writes=fields(ba, 'W'),
                            names=set(re.findall(r'"name": "(k[A-Z][A-Za-z0-9]*)"', json.dumps(s)))))
        else:
            for (lab, a) in flatten(s, params, label):
                out.append(dict(idx=idx, label=lab, conditional=False, cond=fields(a, 'R'), reads=fields(a, 'R'), writes=fields(a, 'W')))

    return out

# The schedule's own state (the activity gates' among it, the units' rest state, m_plainPass: whether
# the running pass has neither a probe nor the checking mode attached, m_heldCopiesMoved: whether the
# last pass's end moved a held copy, m_pagebuf2Written: whether a writer wrote the second page buffer
# since the last change test, with their test seams), and m_decodeCache: a cache of the core's decode
# functions (a pure function of the word it holds), outside the store.
BOOKKEEPING = ('prev', 'held', 'm_passProbe', 'm_passChanged', 'm_heldChanged', 'm_repeat', 'm_decodeCache',
               'm_activity', 'm_repeatCheck', 'm_rest', 'm_units', 'm_plainPass', 'm_heldCopiesMoved',
               'm_heldCopiesKept', 'm_pagebuf2Written', 'm_pagebuf2WriteKept', 'm_twiSleepTaken')


def bookkeeping(f):
    # The change marks and what each marked call saw of them (m_mark, m_markDropped, m_marked*), and
    # the value memos with their test seams (m_deviceConfigMemo, m_lockGroupMemo, ...).
    return (f.split('.')[0] in BOOKKEEPING or f.startswith('m_mark') or f.split('.')[0] in VALUE_MEMO_MEMBERS
            or f.split('.')[0] in FIXPOINT_MEMO_MEMBERS)


# Change marks (family_b/model/activity.md, section 7). A marked call (the wrapper the pass calls)
# -> the functions it runs, the marks it depends on, and the fields those functions read only while
# the call is not quiet (the wrapper runs them in every pass then; the checking mode tests the
# quiet condition). Every other store field they read must be written only by steps that advance
# one of those marks: MARK_WRITERS names them by the last part of their label (a clocked step's
# PassStep, or the function a combinational block calls).
MARKED_CALLS = {
    'timer16_events_marked': (
        ('timer16_events',), ('kMarkTimer16Units', 'kMarkIoWriteSelects'),
        # with no clock selected: no tick, so neither the prescaler, the pin edge nor the compare
        # values; io_wr_data only under a select
        {'tim_presc_taps', 'tim_prescale_hold', 'tim_presc_rst_sync_req', 'tim16.pin_edge', 'tim16.count',
         'tim16.capture', 'tim16.ocra', 'tim16.ocrb', 'tim16.cmp_block', 'io_wr_data'}),
    'timer16_count_next_marked': (
        ('timer16_count_next',), ('kMarkTimer16Units', 'kMarkTimer16Events', 'kMarkIoWriteSelects'),
        # without the write strobe and a tick the next count is the count
        {'io_addr', 'io_wr_data', 'tim_run_en', 'sys_reset', 'tim16.temp', 'tim16.wave_hi', 'tim16.wave_lo',
         'tim16.bottom', 'tim16.at_top', 'tim16.match_a', 'tim16.match_icr', 'tim16.res8', 'tim16.res9',
         'tim16.res10', 'tim16.count_up'}),
    'spi_nets_marked': (
        ('spi_nets',), ('kMarkSpiUnits', 'kMarkIoWriteSelects', 'kMarkReset'),
        # at rest, outside reset and with no write strobe: not the bus, the unit's control and
        # transfer state, nor the pins of its data lines; its clock pins it compares itself
        {'io_addr', 'io_wr_data', 'spi.busy', 'spi.ctrl', 'spi.sample', 'spi.sck_out', 'spi.ss_idle',
         'spi.in_bit', 'port_b_pin_net', 'port.pins'}),
    'usart_nets_marked': (
        ('usart_seq_nets_memo', 'usart_rx_nets'), ('kMarkUsartUnits', 'kMarkReset'),
        # with each detector's arming latch at its wake request the start-frame clocks change
        # nothing; the line and clock pins it compares itself
        {'clk_usart0_sfd', 'clk_usart1_sfd', 'clk_usart2_sfd', 'usart.rx_pin_in', 'usart.clkpin_in'}),
    'tim2_events_marked': (
        ('tim2_events',), ('kMarkTimer2Unit', 'kMarkIoWriteSelects'),
        # idle (synchronous, no machine busy, no strobe, no restart, no clock selected): not the
        # prescaler, its restart machine's strobe, the count or the compare values; the asynchronous
        # mode and the prescaler restart it compares itself
        {'tim_prescale_hold', 'tim2_presc_carry', 'tim2_count', 'tim2_wave', 'tim2_ocra', 'tim2_ocrb', 'tim2_cmp_block',
         'io__DOT__tim__DOT__tim2__DOT__prescale_reset_sync_wr', 'tim2_async', 'tim2_presc_rst_async_req'}),
    'timer_flag_summary_marked': (
        ('timer_flag_summary',), ('kMarkTimer0Unit', 'kMarkTimer16Units'),
        # always quiet: it reads the timers' clock selects and flags alone
        set()),
    'cpu_paths_marked': (
        ('cpu_memory_path', 'cpu_operand_path'), ('kMarkCorePaths', 'kMarkReset'),
        # always quiet; the save request, formed in every pass, it compares itself (the pre-decode
        # advances the core paths' mark when it runs)
        {'core_push_req'}),
    'cpu_predecode_marked': (
        ('cpu_predecode',), ('kMarkCoreRegs', 'kMarkReset'),
        # always quiet; the control word and the sequencing flags it keeps in part: the control word is
        # its alone and it compares it, of the flags it compares bits 2 and 3 (its own) and carries bits
        # 0 and 1 (the sequencing's) unread
        {'core_ctrl_vec', 'core_seq_flags'}),
    'boot_section_marked': (
        ('boot_section_decode',), ('kMarkCorePaths',),
        # always quiet; the high fuse byte's writer (the fuse latches' call) advances its mark
        set()),
    'cpu_stage_marked': (
        ('cpu_result_stage', 'cpu_fetch_word', 'cpu_sequencing'),
        ('kMarkCorePaths', 'kMarkCoreDecode', 'kMarkReset', 'kMarkIoWriteSelects'),
        # always quiet; the values formed in every pass outside the core it compares itself (the rarer
        # ones' writers advance the decode mark when they move them)
        {'io_rd_data', 'nvm_read_word', 'io_rsel_51', 'irq_global_en', 'irq_req_vec', 'irq_vec_change_block',
         'moncom_off'}),
    'port_pads_marked': (
        ('port_pads_memo',), ('kMarkPads', 'kMarkReset'),
        # quiet while every port stands at its memo's fixed point; the ports' registers, pins and
        # override levels, written in every pass, it compares itself
        {'port.dir', 'port.out', 'port.pins', 'port.ovr2_dir', 'port.ovr2_en', 'port.ovr2_val', 'port.ovr2_val_en'}),
    'irq_request_marked': (
        ('irq_request_select',), ('kMarkIrqFlags',),
        # always quiet; the external inputs' requests (their trigger nets, later in the pass behind an
        # activity gate) it compares itself
        {'ext_irq_req'}),
    'clock_nets_marked': (
        ('clock_sources', 'system_clock', 'module_clocks', 'ripple_stage_clocks'), ('kMarkClockInputs', 'kMarkReset'),
        # quiet without a divided clock and with neither the pin clock nor the serial test clock
        # selected: not the divider's tap nor the pins; the values formed in every pass and the ripple
        # counters' counts it compares itself
        {'clk_div_tap', 'port.pins', 'clk_div_count', 'fast_div_count', 'wdt_presc_count', 'nvm_reset',
         'reset_delay_req', 'model_state1', 'reset_hold', 'xosc_mon_active', 'clk_src_en'}),
    'reset_control_marked': (
        ('reset_control',), ('kMarkResetInputs', 'kMarkIrqFlags'),
        # always quiet; the values formed in every pass, delay B's count and the core's register bytes
        # (stored on every CPU clock edge) it compares itself
        {'nvm_reset', 'reset_req_any', 'irq_global_en', 'irq_vec_change_block', 'tc_wake_block_a',
         'tc_wake_block_b', 'ext_irq_req', 'tim2_sync_run', 'reset_delay_b', 'reset_delay_b_ff', 'reset_flag_clr',
         'wdt_int_en'}),
    'power_sequencer_marked': (
        ('power_sequencer',), ('kMarkPowerInputs',),
        # always quiet; the values formed in every pass it compares itself (the high fuse latch, the
        # brown-out enable, the start-up time code and the sleep requests: their marked calls advance
        # its mark when a run moves them)
        {'nvm_pend_d', 'tim2_sync_run', 'nvm_reset', 'reset_flag_b3', 'wdt_reset_req'}),
    'nvm_command_glue_marked': (
        ('nvm_command_glue',), ('kMarkNvmNets',),
        # quiet while its run leaves the toggle bit as it found it; the controller's reset, the lock
        # groups' qualified write and the row load's flag it compares itself
        {'nvm_reset', 'lock_grp_qual', 'nvm_rows_loaded_d'}),
    'nvm_startup_nets_marked': (
        ('nvm_startup_nets',), ('kMarkNvmNets',),
        # quiet with the power-on request low and the sequence and its toggle left as they were; the
        # request and the wake-up time-out it compares itself
        {'rst_req_por', 'nvm_tmo_mid'}),
    'fuse_latches_marked': (
        ('fuse_latches',), ('kMarkFuseInputs',),
        # always quiet; the row load's flag, the low fuse and the option bytes it compares itself
        {'nvm_rows_loaded_d', 'fuse_low', 'cfg_latch_h', 'cfg_latch_ext'}),
    'fuse_decode_marked': (
        ('fuse_decode',), ('kMarkFuseInputs',),
        # always quiet; the values formed in every pass or on a running clock it compares itself
        # (the extended-fuse latch: the latches' call advances the mark when a run moves it)
        {'all_boot', 'moncom_off', 'mcu_ctrl_b6', 'sleep_tim2_sync_run', 'lock_both0'}),

    'clock_select_nets_marked': (
        ('clock_select_nets',), ('kMarkClockSelectInputs', 'kMarkReset'),
        # always quiet; the values formed in every pass it compares itself (the fuse latches and the
        # clock failure detector's enable: their calls advance its mark when a run moves them)
        {'nvm_reset', 'tim2_async'}),
    'pin_takeover_marked': (
        ('pin_takeover',), ('kMarkPinInputs', 'kMarkReset'),
        # quiet without the clock output and the serial programming output: not the main clock nor SPI
        # 0's data output; the values formed in every pass, the pin-change masks and the ports it reads
        # (their bytes whole: pins, pin samples and the override values it reads after storing them) it
        # compares itself
        {'clk_main', 'spi.sdo', 'fuse_low_latch', 'ext_reset_disable', 'nvm_busy', 'ext_irq_pc_mask0',
         'ext_irq_pc_mask1', 'ext_irq_pc_mask2', 'ext_irq_pc_mask3', 'ext_irq_pc_mask4', 'port.pins', 'port.pin_prev',
         'port.ovr2_val', 'port.ovr2_val_en'}),
}
MARK_WRITERS = {
    'kMarkIoWriteSelects': ('io_write_side',),
    'kMarkTimer16Units': ('kTimer1', 'kTimer3', 'kTimer4', 'kTimer1NextState', 'kTimer3NextState',
                          'kTimer4NextState'),
    'kMarkTimer16Events': ('timer16_events_marked',),
    'kMarkSpiUnits': ('kSpi0ClockSide', 'kSpi0FrontEnd', 'kSpi0Sync', 'kSpi0StatusCtrl', 'kSpi0PhaseDecode',
                      'kSpi0SsQualifier', 'kSpi0DataSample', 'kSpi0WcolWindow', 'kSpi1ClockSide', 'kSpi1FrontEnd',
                      'kSpi1Sync', 'kSpi1StatusCtrl', 'kSpi1PhaseDecode', 'kSpi1SsQualifier', 'kSpi1DataSample',
                      'kSpi1WcolWindow'),
    'kMarkReset': ('kSysResetUpdate',),
    'kMarkTimer2Unit': ('kTimer2Async', 'kTim2RegInterface', 'kTim2AsyncTickUpdate'),
    'kMarkTimer0Unit': ('kTimer0',),
    'kMarkCorePaths': ('kCpuClockRegisters', 'cpu_predecode_marked', 'kRegfileWritePort', 'kSramBankPorts', 'kHwMultiplier',
                       'kDeviceConfigLookup', 'kCpuStagingRegs', 'kIrqVectorCrcEnd', 'fuse_latches_marked'),
    'kMarkCoreRegs': ('kCpuClockRegisters',),
    'kMarkCoreDecode': ('cpu_predecode_marked', 'cpu_paths_marked', 'boot_section_marked', 'kHwMultiplier',
                        'power_sequencer_marked', 'clock_select_nets_marked', 'kNvmStateMachines', 'kNvmCommandDecode',
                        'kXoscEdgeDetect', 'lock_group_decode_memo', 'spm_nets_memo'),
    # The timers' 8-bit edge (timer 0, timer 2's domain block) stores its compare outputs through a
    # record of references, which this script does not follow: kTimer0 and kTimer2Async are listed
    # for what they do there.
    'kMarkPads': ('kSpi0FrontEnd', 'kSpi0StatusCtrl', 'kSpi0PhaseDecode', 'kSpi0Sync', 'kSpi1FrontEnd',
                  'kSpi1StatusCtrl', 'kSpi1PhaseDecode', 'kSpi1Sync', 'spi_nets_marked', 'kTwi0', 'kTwi1',
                  'kTwi0IntFlagEnable', 'kTwi1IntFlagEnable', 'kTwi0PdDecode', 'kTwi1PdDecode', 'kUsart0', 'kUsart1',
                  'kUsart2', 'kUsart0CtrlBTxStage', 'kUsart1CtrlBTxStage', 'kUsart2CtrlBTxStage', 'usart_nets_marked',
                  'kTimer0', 'kTimer1', 'kTimer3', 'kTimer4', 'kTimer2Async', 'kIoClockRegisters'),
    'kMarkIrqFlags': ('kIoClockRegisters', 'kAnalogCmpRegs', 'kXoscFailCtrlReg', 'kNvmClockRegisters',
                      'kNvmCtrlLatches', 'kTimer0', 'kTimer1', 'kTimer3', 'kTimer4', 'kUsart0', 'kUsart1', 'kUsart2', 'kUsart0CtrlBTxStage',
                      'kUsart1CtrlBTxStage', 'kUsart2CtrlBTxStage', 'kSpi0FrontEnd', 'kSpi1FrontEnd', 'kSpi0StatusCtrl',
                      'kSpi1StatusCtrl', 'kSpi0PhaseDecode', 'kSpi1PhaseDecode', 'kTwi0CtrlFlags', 'kTwi1CtrlFlags',
                      'kTim2IrqBits', 'kWdtCtrlReg', 'usart_nets_marked', 'kAdcInterface'),
    'kMarkClockInputs': ('clock_select_nets_marked', 'kClkCtrlSyncCUpdate', 'kClkCtrlSyncAUpdate', 'kClkCtrlSyncBUpdate',
                         'kClkCtrlSyncB2Update', 'kNvmBusyHold', 'kStartDoneUpdate', 'kNvmPagewriteDecodes',
                         'kNvmStateDecodes', 'kPowerReductionRegs', 'kNvmStateMachines', 'kRstSyncDUpdate',
                         'kXoscEdgeDetect', 'kNvmBusyDecode', 'kUsart0StartEnable', 'kUsart1StartEnable',
                         'kUsart2StartEnable', 'kUsartBusyGate', 'kNvmPagewriteGate'),
    'kMarkResetInputs': ('kNvmCommandDecode', 'kNvmStartedFlag', 'kTim2ReqSeenUpdate', 'kUsart0', 'kUsart1', 'kUsart2',
                         'kWdtSleepHandshake', 'kStartDelayOutput', 'kNvmResetRequest', 'kStartDoneUpdate',
                         'kNvmStateDecodes', 'kXoscEdgeDetect', 'kSysResetUpdate'),
    'kMarkPowerInputs': ('kClkPrescaleWrite', 'kNvmCommandDecode', 'kPowerReductionRegs', 'kNvmResetRequest',
                         'kNvmCtrlLatches', 'kLockCodeDecode', 'kFuseConfigOutputs', 'kSysResetUpdate',
                         'reset_control_marked', 'fuse_latches_marked', 'fuse_decode_marked',
                         'clock_select_nets_marked', 'cpu_predecode_marked'),
    'kMarkNvmNets': ('kNvmArrayOp0End', 'kNvmArrayOp1End', 'kNvmArrayOp2End', 'kNvmArrayOp3End', 'kNvmArrayOp4End',
                     'kNvmArrayOp5End', 'kNvmStrobe0Start', 'kNvmStrobe1Start', 'kNvmStrobe2Start', 'kNvmStrobe3Start',
                     'kNvmStrobe4Start', 'kNvmStrobe5Start', 'kNvmTmoFlagStage', 'kNvmClockRegisters',
                     'kNvmStateMachines', 'kNvmWaitCounter', 'kNvmRowLatchLoad', 'kSpmEepromCtrl', 'kNvmCtrlLatches',
                     'kNvmTmoFlagsCommit'),
    'kMarkFuseInputs': ('kNvmArrayOp2End', 'kNvmStateMachines', 'kNvmStartupUnlock', 'fuse_latches_marked'),

    'kMarkClockSelectInputs': ('kNvmPagewriteDecodes', 'kClkPrescaleWrite', 'kNvmCommandDecode', 'kNvmStateDecodes',
                               'kTim2RegInterface', 'kXoscEdgeDetect', 'kNvmResetRequest', 'kLockCodeDecode',
                               'kUsartRequestOr', 'reset_control_marked', 'power_sequencer_marked',
                               'fuse_latches_marked', 'fuse_decode_marked'),
    'kMarkPinInputs': ('clock_select_nets_marked',),
    'kMarkUsartUnits': ('kUsart0', 'kUsart1', 'kUsart2', 'kUsart0PinDir', 'kUsart1PinDir', 'kUsart2PinDir',
                        'kUsart0CtrlBTxStage', 'kUsart1CtrlBTxStage', 'kUsart2CtrlBTxStage',
                        'kUsart0ClkOutDecode', 'kUsart1ClkOutDecode', 'kUsart2ClkOutDecode',
                        'kUsart0WakeRequest', 'kUsart1WakeRequest', 'kUsart2WakeRequest',
                        'kUsart0RxRequest', 'kUsart1RxRequest', 'kUsart2RxRequest',
                        'kUsart0EventFlag', 'kUsart1EventFlag', 'kUsart2EventFlag'),
}


def marked_call_gaps(S):
    """A step that writes a field a marked call reads (outside its not-quiet fields) must be a writer
    of one of the call's marks and must advance it (write m_mark); a quiet field the functions no
    longer read is stale."""
    gaps = []
    for call, (fns, marks, not_quiet) in MARKED_CALLS.items():
        if call not in raw:
            gaps.append('%s: no body in the pass sources' % call)
            continue
        named = marks_named(call)
        if named is None:
            gaps.append('%s names no array of change marks (nor do the functions it calls)' % call)
        elif sorted(named) != sorted(marks):
            gaps.append('%s depends on %s, listed here as %s' % (call, ', '.join(sorted(named)), ', '.join(sorted(marks))))
        for fn in fns:
            if fn not in raw:
                gaps.append('%s: %s has no body in the pass sources' % (call, fn))
        # The wrapper's reads: its functions' with their unit arguments resolved to the store.
        reads = set()
        for (r, p, m) in summary(call):
            if r == '?' and p[0] not in PURE_CALLS and p[0] != '__builtin_expect':
                gaps.append('%s calls %s, which has no body here' % (call, p[0]))
            # (a run of the store taken whole, as the clock controller's images are, counts as none)
            if r == 'this' and m == 'R' and p and not bookkeeping(str(p[0])):
                reads.add('.'.join(str(x) for x in p))
        for f in sorted(not_quiet - reads):
            gaps.append('%s: %s is listed as read only while not quiet, but is not read' % (call, f))
        writers = {w for mk in marks for w in MARK_WRITERS.get(mk, ())}
        # A combinational function is split into its statements, all with its label: join them.
        by_label = collections.OrderedDict()
        names = {}
        for s in S:
            by_label.setdefault(s['label'], set()).update(s['writes'])
            names.setdefault(s['label'], set()).update(s.get('names', ()))
        # A label that runs through a marked call (.../cpu_paths_marked/cpu_memory_path) is that call's:
        # the call advances its marks in a statement of its own label.
        through = collections.defaultdict(set)
        for label, writes in by_label.items():
            for part in label.split('/'):
                through[part].update(writes)
        for label, writes in by_label.items():
            parts = label.split('/')
            last = parts[-1]
            if last == call or call in parts:
                continue  # its own outputs, which a run with the same inputs stores again
            hit = sorted({f for f in reads - not_quiet for w in writes if not bookkeeping(w) and conflict(f, w)})
            if not hit:
                continue
            # (likewise a value memo's wrapper, which advances a mark when its run moves what the call reads)
            writer = next((p for p in parts[:-1] if p in writers and (p in MARKED_CALLS or p in VALUE_MEMO_WRAPPERS)),
                          last)
            # A build's optional rows (if constexpr on kConfig) are one statement: its steps' names.
            if writer not in writers and not (last == 'kConfig' and names[label] & writers):
                gaps.append('%s reads %s, written by %s, which advances none of its marks' % (call, ', '.join(hit), label))
            elif not any(w.startswith('m_mark') for w in (through[writer] if writer != last else writes)):
                gaps.append('%s: %s writes %s but advances no mark' % (call, label, ', '.join(hit)))
    return gaps


def marks_named(call):
    """The change marks a marked call depends on: those of the arrays its body names (the marks handed
    to markedCall), or where it names none, those its direct callees name (the clock controller's
    images test their marks in functions of their own). None where none is named."""
    def named_in(fn):
        found = set()
        for (_p, body, _n) in funcs.get(fn, []):
            for name in re.findall(r'"kind": "VarDecl", "name": "(k[A-Za-z0-9]*Marks)"', json.dumps(body)):
                if name in mark_arrays:
                    found |= set(mark_arrays[name])
        return found
    own = named_in(call)
    if own:
        return own
    callees = set()

    def members(n):
        if isinstance(n, dict):
            if n.get('kind') == 'MemberExpr':
                callees.add(n.get('name'))
            for c in n.get('inner', []) or []:
                members(c)
    for (_p, body, _n) in funcs.get(call, []):
        members(body)
    found = set()
    for fn in sorted(callees):
        found |= named_in(fn)
    return found or None


def conflict(a, b):
    pa, pb = a.split('.'), b.split('.')
    n = min(len(pa), len(pb))
    return pa[:n] == pb[:n]


def dump_sources(build, out_dir):
    sources = []
    for module in sorted(os.listdir(os.path.join(ROOT, 'family_b'))):
        d = os.path.join(ROOT, 'family_b', module)
        if not os.path.isdir(d) or module in ('access', 'kelto_b1', 'kelto_b3'):
            continue
        for f in sorted(os.listdir(d)):
            if f.endswith('.cpp') and not f.startswith(('lookup_tables', 'power_up')):
                sources.append(os.path.join('family_b', module, f))

    with ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        return list(pool.map(lambda rel: dump_one(rel, build, out_dir), sources))


def dump_one(rel, build, out_dir):
    """clang's JSON syntax tree of one source of the family (kelto_b's declarations)."""
    newest_header = max(os.path.getmtime(os.path.join(dp, f)) for dp, _, fs in os.walk(os.path.join(ROOT, 'family_b'))
                        for f in fs if f.endswith(('.h', '.inc')))
    out = os.path.join(out_dir, rel.replace('/', '_') + '.json')
    if (os.path.exists(out) and os.path.exists(out + '.inputs')
            and os.path.getmtime(out) > max(newest_header, os.path.getmtime(os.path.join(ROOT, rel)))):
        READS.load(out + '.inputs')
        return out  # a kept dump (KELTO_PASS_ORDER_CACHE) newer than its sources
    READS.merge(generated_lists.clang_syntax_tree(rel, out, 'KELTO_B_BUILD=%d' % build, 'kelto_b').entries)
    return out


IO_MAP = 'family_b/access/io_map.cpp'


def io_map_fields(dump_dir, build):
    """The store fields the register map reads: its signal and unit-signal fields, and the fields the
    read functions of its composed fields read (`SignalRef kX{&read, &write}`, such as timer 2's busy
    bits), taken from the functions' bodies. Returns (fields, gaps)."""
    text = open(os.path.join(ROOT, IO_MAP)).read()
    fields = set(re.findall(r'SIG\(([A-Za-z_0-9]+)\)', text))
    fields |= set('%s.%s' % m for m in re.findall(r'unit_sig<&SignalStore::([a-z_0-9]+), K, &[A-Za-z0-9]+::([A-Za-z_0-9]+)', text))
    fields |= {'port.dir', 'port.out', 'port.pins'}
    gaps = []
    refs = re.findall(r'SignalRef\s+(\w+)\s*\{([^}]*)\}', text)
    readers = {}
    for name, init in refs:
        m = re.match(r'\s*&(\w+)\s*,\s*&(\w+)\s*$', init)
        if not m:
            gaps.append('%s: a composed field whose read function cannot be followed' % name)
        else:
            readers[m.group(1)] = name
    if not readers:
        return fields, gaps
    bodies = {}
    for obj in load(dump_one(IO_MAP, build, dump_dir)):
        def find(node):
            if isinstance(node, dict):
                if node.get('kind') in FUNC_KINDS and node.get('name') in readers:
                    inner = node.get('inner', [])
                    body = [c for c in inner if c.get('kind') == 'CompoundStmt']
                    if body:
                        bodies[node['name']] = ([c for c in inner if c.get('kind') == 'ParmVarDecl'], body[0])
                    return
                for c in node.get('inner', []) or []:
                    find(c)
        find(obj)
    for fn, ref in sorted(readers.items()):
        if fn not in bodies:
            gaps.append('%s: no body of its read function %s' % (ref, fn))
            continue
        params, body = bodies[fn]
        cx = Ctx(params)
        cx.pending = []
        visit(body, 'R', cx)
        for (root, path, mode) in cx.acc:
            if root == 0 and path:
                fields.add('.'.join(path))
        for (callee, objpath, pend, fqt) in cx.calls:
            if any(r[0] == 0 for (_, r) in pend):
                gaps.append('%s: its read function %s passes the store to %s' % (ref, fn, callee))
    return fields, gaps


def write_selects():
    text = open(os.path.join(ROOT, 'family_b/io_bus/io_read_ports.h')).read()
    return {'io_wsel_' + a for a in re.findall(r'KELTO_WSEL\(([0-9A-Fa-f]+)', text)}


LATE_INPUTS_FILE = os.path.join(ROOT, 'family_b/model/late_inputs.h')


def late_inputs_layout():
    """The fields of LateInputs in their order, and its runs (LateInputRuns): name -> (first field
    index, end index), from the file."""
    text = open(LATE_INPUTS_FILE).read()
    m = re.search(r'struct LateInputs \{(.*?)\n\};', text, re.S)
    fields = re.findall(r'^\s*chip::store_t<[^>]*> (\w+);', m.group(1), re.M) if m else []
    runs = {}
    for name, expr in re.findall(r'static constexpr size_t (k\w+) = ([^;]*);', text):
        f = re.match(r'offsetof\(LateInputs, (\w+)\)( \+ sizeof\(LateInputs::\1\))?$', expr.strip())
        if f and f.group(1) in fields:
            runs[name] = fields.index(f.group(1)) + (1 if f.group(2) else 0)
        elif expr.strip() == 'sizeof(LateInputs)':
            runs[name] = len(fields)
    return fields, runs


def late_input_run(frm, to):
    fields, runs = late_inputs_layout()
    return fields[runs.get(frm, 0):runs.get(to, 0)]


def late_inputs_gaps(backward):
    """LateInputs holds the signals read before a later writer that the start list and the change
    test take as runs. A field outside both runs, a run that is not of the struct's fields, or a list
    that does not take its run by the struct's bounds is a gap; the fields of the start list's run
    that no step reads before a later writer are named (they cost only a pass left in)."""
    fields, runs = late_inputs_layout()
    out = []
    if not fields:
        return ['struct LateInputs not found in %s' % os.path.relpath(LATE_INPUTS_FILE, ROOT)], []
    need = ('kStartFrom', 'kStartTo', 'kChangeFrom', 'kChangeTo')
    for k in need:
        if k not in runs:
            out.append('LateInputRuns::%s is not offsetof a field of LateInputs (or its end)' % k)
    if out:
        return out, []
    start = set(fields[runs['kStartFrom']:runs['kStartTo']])
    change = set(fields[runs['kChangeFrom']:runs['kChangeTo']])
    for f in fields:
        if f not in start and f not in change:
            out.append('LateInputs.%s lies in neither run' % f)
    rep = open(os.path.join(ROOT, 'family_b/model/schedule_repeat.cpp')).read()
    hist = open(os.path.join(ROOT, 'family_b/model/schedule_history.cpp')).read()
    if 'put_part<LateInputRuns::kStartFrom, LateInputRuns::kStartTo>(out, static_cast<const LateInputs&>(*this))' not in rep:
        out.append('late_inputs_at_start does not take the start run of LateInputs')
    if 'copy_part<LateInputRuns::kChangeFrom, LateInputRuns::kChangeTo>(out, static_cast<const LateInputs&>(*this))' not in hist:
        out.append('clock_reset_inputs_changed does not take the change run of LateInputs')
    extra = sorted(f for f in start if f not in backward)
    return out, extra


def repeat_lists():
    text = open(os.path.join(ROOT, 'family_b/model/schedule_repeat.cpp')).read()
    lists = {}
    for chunk in text.split('Vsim_top::')[1:]:
        m = re.match(r'([a-z_]+)\((?:uint8_t\* |Out )out\) const \{', chunk)
        if not m:
            continue
        name, body = m.group(1), chunk
        names = set(re.findall(r'put\(out, (?:p\.)?([A-Za-z_0-9]+)\)', body))
        names |= {'tim16.' + n for n in re.findall(r'put\(out, t\.([A-Za-z_0-9]+)\)', body)}
        names |= {'usart.' + n for n in re.findall(r'put\(out, u\.([A-Za-z_0-9]+)\)', body)}
        names |= {'spi.' + n for n in re.findall(r'put\(out, s\.([A-Za-z_0-9]+)\)', body)}
        names |= {'i2c.' + n for n in re.findall(r'put\(out, w\.([A-Za-z_0-9]+)\)', body)}
        names |= set(re.findall(r'put_bits\(out, ([A-Za-z_0-9]+),', body))
        unit = {'t': 'tim16.', 'u': 'usart.', 's': 'spi.', 'w': 'i2c.'}
        for run in re.findall(r'put_run\(out, ([^)]*)\)', body, re.S):  # fields side by side, one copy
            for a in run.split(','):
                a = re.sub(r'^p\.', '', a.strip())
                m = re.match(r'([tusw])\.(\w+)$', a)
                names.add(unit[m.group(1)] + m.group(2) if m else a)
        # A part of the store laid out for the list (late_inputs.h): the fields of its run.
        for frm, to in re.findall(r'put_part<LateInputRuns::(\w+), LateInputRuns::(\w+)>', body):
            names |= set(late_input_run(frm, to))
        if 'for (const Port& p : port)' in body:
            names = {('port.' + n if n in ('ovr2_dir', 'ovr2_en', 'ovr2_val', 'ovr2_val_en', 'pins') else n) for n in names}
        lists[name] = names
    return lists


# Calls without a body that an activity-gated function may make: functions of their arguments alone.
# load_word: eight bytes of the store at an address, which a marked call's own compare of the fields it
# lists as read only while not quiet takes (the pads' call, the ports); no pass function reads by it.
PURE_CALLS = {'mask32', 'mask64', '__builtin_ctzll', '__builtin_popcount', '__builtin_popcountll', 'min', 'max',
              'bit', 'sext', 'match_all', 'op_class', 'op_attr', 'op_ext', 'control_word', 'pointer_offset',
              'load_word'}
# Members outside the store that a gated function may use: caches of pure functions.
CACHES = ('m_decodeCache',)
ACTIVITY_FILE = os.path.join(ROOT, 'family_b/model/activity_lists.inc')


def activity_gates():
    """Every `if (stale(kGateX)) { fn(); settled(kGateX); }` in the family's sources: gate -> fn."""
    gates = {}

    def find(node):
        if isinstance(node, dict):
            if node.get('kind') == 'IfStmt':
                cond = json.dumps(node['inner'][0])
                if '"name": "stale"' in cond:
                    g = re.findall(r'"name": "(kGate[A-Za-z0-9]+)"', cond)
                    body = node['inner'][1]
                    stmts = body.get('inner', []) if body.get('kind') == 'CompoundStmt' else [body]
                    names = [callee_info(c)[0] for c in stmts if c.get('kind') in ('CXXMemberCallExpr', 'CallExpr')]
                    if len(g) != 1 or len(names) != 2 or names[1] != 'settled' or \
                            re.findall(r'"name": "(kGate[A-Za-z0-9]+)"', json.dumps(stmts[1])) != g:
                        raise SystemExit('activity gate not of the form `if (stale(kGateX)) { fn(); settled(kGateX); }`: %s'
                                         % cond[:200])
                    if gates.get(g[0], names[0]) != names[0]:
                        raise SystemExit('activity gate %s guards two functions' % g[0])
                    gates[g[0]] = names[0]
            for c in node.get('inner', []) or []:
                find(c)
        elif isinstance(node, list):
            for c in node:
                find(c)

    for name, defs in funcs.items():
        for (p, b, n) in defs:
            find(b)
    return gates


def cxx_path(path, mode):
    """C++ that adds every element the store path names (arrays of structs element by element)."""
    code = 's.' + path[0]
    if len(path) == 1:
        return 'b.%s(%s);' % (mode, code)
    out, close = '', ''
    for depth, comp in enumerate(path[1:]):
        out += 'each(%s, [&](const auto& e%d) { ' % (code, depth)
        close += ' });'
        code = 'e%d.%s' % (depth, comp)
    return out + 'b.%s(%s);' % (mode, code) + close


def activity_text():
    gates = activity_gates()
    lines = ['// Generated by scripts/family_b_pass_order.py --write: the store fields each activity gate',
             '// compares (its function\'s reads, then its writes), from the function\'s body and every call',
             '// it makes. Do not edit; rerun the script after changing a gated function.',
             '#ifdef KELTO_ACTIVITY_GATE_NAMES', ]
    for g in sorted(gates):
        lines.append('%s,  // %s' % (g, gates[g]))
    lines += ['#else', 'void Vsim_top::activity_lists(ActivityListBuilder& b) const {',
              '  const SignalStore& s = *this;']
    problems = []
    for g in sorted(gates):
        fn = gates[g]
        if fn not in raw:
            problems.append('%s: %s has no body in the pass sources' % (g, fn))
            continue
        acc = summary(fn)
        for (r, p, m) in acc:
            if m == 'X' and p[0] not in PURE_CALLS:
                problems.append('%s: %s calls %s, which has no body here' % (g, fn, p[0]))
            if r == 'this' and m in 'RW' and p[0].startswith('m_') and p[0] not in CACHES:
                problems.append('%s: %s uses %s, which is not in the store' % (g, fn, p[0]))
        lines.append('  b.gate(%s);  // %s' % (g, fn))
        for mode, tag in (('R', 'in'), ('W', 'out')):
            paths = sorted({p for (r, p, m) in acc if r == 'this' and m == mode and not p[0].startswith('m_')})
            for p in paths:
                lines.append('  ' + cxx_path(p, tag))
    lines += ['}', '#endif', '']
    return '\n'.join(lines), sorted(set(problems))




def unit_memo_gaps():
    """A memoised function may read its unit and the fields its memo keeps, and write its unit: any
    other read or write, or a call without a body, would let the memo leave out a run that changes
    the store."""
    members = open(os.path.join(ROOT, 'family_b/model/schedule_members.inc')).read()
    gaps = []
    for fn, (memo, wrapper, unit) in UNIT_MEMOS.items():
        m = re.search(r'struct %s \{(.*?)\n\};' % memo, members, re.S)
        if not m:
            gaps.append('%s: no struct %s in schedule_members.inc' % (fn, memo))
            continue
        kept = set(re.findall(r'^\s*\w+ (\w+)(?:\s*=[^;]*)?;', m.group(1), re.M)) - {'unit', 'fixpoint'}
        if fn not in raw:
            gaps.append('%s: no body in the pass sources' % fn)
            continue
        for (root, path, mode) in sorted(summary(fn), key=str):
            if root == 0:
                continue
            name = '.'.join(str(x) for x in path)
            if root == '?':
                gaps.append('%s calls %s, which has no body in the pass sources' % (fn, name))
            elif root != 'this' or mode != 'R' or name not in kept:
                gaps.append('%s %s %s, which %s does not keep' % (fn, 'reads' if mode == 'R' else 'writes', name, memo))
    return gaps


def value_memo_gaps(S):
    """A field a value-memoised function reads that its memo does not keep, a call without a body,
    or a write by another statement of the pass to one of its outputs is a gap."""
    members = open(os.path.join(ROOT, 'family_b/model/schedule_members.inc')).read()
    gaps = []
    for fn, (memo, wrapper, step, not_quiet) in VALUE_MEMOS.items():
        m = re.search(r'struct %s \{(.*?)\n\};' % memo, members, re.S)
        if not m:
            gaps.append('%s: no struct %s in schedule_members.inc' % (fn, memo))
            continue
        kept = set(re.findall(r'(\w+);', m.group(1))) - {'ran'}
        # The fields a memo lists once (its KELTO_B_<NAME>_MEMO(X) macro) and declares through it.
        for lst in re.findall(r'(\w+)\(KELTO_B_MEMO_FIELD\)', m.group(1)):
            d = re.search(r'#define %s\(X\)((?:.*\\\n)*.*)' % lst, members)
            if not d:
                gaps.append('%s: no #define %s(X) in schedule_members.inc' % (fn, lst))
                continue
            kept |= set(re.findall(r'X\((\w+)\)', d.group(1)))
        if fn not in raw:
            gaps.append('%s: no body in the pass sources' % fn)
            continue
        acc = summary(fn)
        writes = {'.'.join(str(x) for x in p) for (r, p, mode) in acc if r == 'this' and mode == 'W'}
        # An output counts as written first only where a statement of the function (its no-argument
        # calls split into theirs) writes it before every statement that reads it; a statement that
        # reads and writes it reads it first (a latch keeps its value: the memo must keep it).
        p0, b0, n0 = funcs[fn][0]
        units = flatten(b0, p0, fn, 0, lambdas_in(b0))
        written, read_first = set(), set()
        for (lab, a) in units:
            for f in fields(a, 'R'):
                if f in writes and f not in written:
                    read_first.add(f)
            written |= set(fields(a, 'W'))
        writes -= read_first
        for (root, path, mode) in sorted(acc, key=str):
            name = '.'.join(str(x) for x in path)
            if root == '?' and path[0] not in PURE_CALLS:
                gaps.append('%s calls %s, which has no body in the pass sources' % (fn, name))
            elif (root == 'this' and mode == 'R' and not bookkeeping(name) and name not in writes and name not in kept
                  and path[0] not in not_quiet):
                gaps.append('%s reads %s, which %s does not keep' % (fn, name, memo))
        read_roots = {str(p[0]) for (r, p, mode) in acc if r == 'this' and mode == 'R'}
        for f in sorted(not_quiet - read_roots):
            gaps.append('%s: %s is listed as read only while not quiet, but is not read' % (fn, f))
        # The memo's step: the conditional step that calls the wrapper, or the function's own
        # statements (and those of the functions it calls) where a block calls the wrapper.
        mine = lambda st: step in st['label'].split('/')
        calls = [st for st in S if mine(st)]
        if not calls:
            gaps.append('%s: no step %s in the pass' % (fn, step))
        for st in S:
            if mine(st):
                continue
            hit = sorted({w for w in st['writes'] for o in writes if not bookkeeping(w) and conflict(o, w)})
            if hit:
                gaps.append('%s writes %s, an output of %s' % (st['label'], ', '.join(hit), fn))
    return gaps


def fixpoint_memo_kept(struct_body, members):
    """The store paths a fixed-point memo keeps: X(field), U(array, field) (that field of every unit),
    F(array, index, field) (of one unit) and W(array, index) (one unit whole) of its list macros, and
    the fields it declares itself (`Port port[...]`: the whole array; `KELTO_B_MEMO_UNITS_FIELD(a, f)`,
    `KELTO_B_MEMO_UNIT_FIELD(a, k, f)`)."""
    kept = set()
    body = struct_body
    for lst in re.findall(r'(KELTO_B_\w+_MEMO\w*)\(KELTO_B_MEMO_FIELD', struct_body):
        d = re.search(r'#define %s\([\w, ]+\)((?:.*\\\n)*.*)' % lst, members)
        if d:
            body += '\n' + d.group(1)
    kept |= set(re.findall(r'\bX\((\w+)\)', body))
    kept |= {'%s.%s' % (a, f) for a, f in re.findall(r'\bU\((\w+), (\w+)\)', body)}
    kept |= {'%s[%s].%s' % m for m in re.findall(r'\bF\((\w+), (\w+), (\w+)\)', body)}
    kept |= {'%s[%s]' % m for m in re.findall(r'\bW\((\w+), (\w+)\)', body)}
    kept |= {'%s.%s' % (a, f) for a, f in re.findall(r'KELTO_B_MEMO_UNITS_FIELD\((\w+), (\w+)\)', body)}
    kept |= {'%s[%s].%s' % m for m in re.findall(r'KELTO_B_MEMO_UNIT_FIELD\((\w+), (\w+), (\w+)\)', body)}
    kept |= set(re.findall(r'^\s*\w+ (\w+)\[sizeof\(SignalStore::\1\)', struct_body, re.M))
    return kept


def indexed_summaries(fns):
    """The functions' accesses with the elements of field arrays at constant indices told apart."""
    global INDEXED, summ, raw
    saved = (summ, raw, collections.Counter(unknown_callees))
    INDEXED, summ, raw = True, {}, {}
    try:
        for name, defs in funcs.items():
            raw[name] = [analyse_body(p, b) for (p, b, n) in defs]
        return {fn: summary(fn) for fn in fns if fn in raw}
    finally:
        INDEXED, summ, raw = False, saved[0], saved[1]
        unknown_callees.clear()
        unknown_callees.update(saved[2])


def covered(path, names):
    """Whether a store path (its components, indexed or not) or one of its prefixes is in names; a
    name without an index stands for every element (`usart.ctrl_b` covers `usart[1].ctrl_b`)."""
    for parts in (list(path), [re.sub(r'\[.*\]$', '', str(x)) for x in path]):
        if any('.'.join(str(x) for x in parts[:k]) in names for k in range(1, len(parts) + 1)):
            return True
    return False


def fixpoint_memo_gaps():
    """A fixed-point memo compares every field its function reads or writes: a field it does not
    keep (nor an array or unit it keeps whole), a write outside what its wrapper compares after a run,
    or a call without a body, is a gap."""
    members = open(os.path.join(ROOT, 'family_b/model/schedule_members.inc')).read()
    gaps = []
    indexed = indexed_summaries(FIXPOINT_MEMOS)
    for fn, (memo, outputs) in FIXPOINT_MEMOS.items():
        m = re.search(r'struct %s(?: : \w+)? \{(.*?)\n\};' % memo, members, re.S)
        if not m:
            gaps.append('%s: no struct %s in schedule_members.inc' % (fn, memo))
            continue
        kept = fixpoint_memo_kept(m.group(1), members)
        if fn not in indexed:
            gaps.append('%s: no body in the pass sources' % fn)
            continue
        for (root, path, mode) in sorted(indexed[fn], key=str):
            name = '.'.join(str(x) for x in path)
            if root == '?' and path[0] not in PURE_CALLS:
                gaps.append('%s calls %s, which has no body in the pass sources' % (fn, name))
            elif root == 'this' and mode in 'RW' and not bookkeeping(name) and not covered(path, kept):
                gaps.append('%s %s %s, which %s does not keep' % (fn, 'reads' if mode == 'R' else 'writes', name, memo))
            elif root == 'this' and mode == 'W' and not bookkeeping(name) and not covered(path, outputs):
                gaps.append('%s writes %s, which its wrapper does not compare after a run' % (fn, name))
    return gaps


def gather_gaps():
    """The end of a pass compares and copies the store's runs of watched nets (HeldNets, DirectNets:
    the first base of HeldNetCopies and DirectNetHistory, so a copy is the same struct) whole, and
    gathers the nets of units run by run into the units' part of the history struct (its second
    base, HeldUnitNetCopies and DirectUnitNetHistory): each `gather_run(slot.first, a.x, a.y, ...)`
    copies a unit's nets, side by side there (store_runs.h checks that), into the slots from `first`
    on in the part's order, one slot per net, each slot named for its net and unit (`i2c0_pd_reset`
    for `i2c[0].pd_reset`). A slot of the part that its gather (recordHeldCopies, recordPreviousValues)
    does not take, or takes twice, a run that runs past the part's end or into a slot named for
    another net, a slot named like a net of the store's run (it would hide it), a history struct not
    made of the run and the part, or a field of a run wider than one bit is a gap."""
    hist = open(os.path.join(ROOT, 'family_b/model/edge_history.h')).read()
    src = open(os.path.join(ROOT, 'family_b/model/schedule_history.cpp')).read()
    out = []
    for run, struct, part, fn in (('HeldNets', 'HeldNetCopies', 'HeldUnitNetCopies', 'recordHeldCopies'),
                                  ('DirectNets', 'DirectNetHistory', 'DirectUnitNetHistory', 'recordPreviousValues')):
        r = re.search(r'struct %s(?: : ClockControllerNets)? \{(.*?)\n\};' % run, hist, re.S)
        h = re.search(r'struct %s : %s, %s \{\};' % (struct, run, part), hist)
        m = re.search(r'struct %s \{(.*?)\n\};' % part, hist, re.S)
        b = re.search(r'uint8_t Vsim_top::%s\(\) \{(.*?)\n\}' % fn, src, re.S)
        if not r or not h or not m or not b:
            out.append('%s, %s (made of it and %s) or %s not found' % (run, struct, part, fn))
            continue
        body = r.group(1)
        if run == 'DirectNets':  # the clock controller's nets open the run
            c = re.search(r'struct ClockControllerNets \{(.*?)\n\};', hist, re.S)
            body = (c.group(1) if c else '') + '\n' + body
        decls = re.findall(r'^\s*([^/\n][^;\n]*);', body, re.M)
        packed = set()
        for d in decls:
            f = re.match(r'chip::store_t<1> (\w+)(\[\d+\])?$', d.strip())
            if not f:
                out.append('%s: %s is not a one-bit net' % (run, d.strip()))
                continue
            packed.add(f.group(1))
        if not re.search(r'renew(?:_in_line)?\(static_cast<%s&>\(\w+\), static_cast<const %s&>\(\*this\)\)' % (run, run), b.group(1)):
            out.append('%s does not renew the run %s whole' % (fn, run))
        if not re.search(r'renew_in_line\(static_cast<%s&>\(\w+\), slot\)' % part, b.group(1)):
            out.append('%s does not renew the part %s whole' % (fn, part))
        fields = re.findall(r'uint8_t (\w+)', m.group(1))
        assigned = collections.Counter()
        for first, nets in re.findall(r'gather_run\(slot\.(\w+), ([^;]*)\);', b.group(1)):
            nets = [n.strip() for n in nets.split(',')]
            at = fields.index(first) if first in fields else len(fields)
            slots = fields[at:at + len(nets)]
            if len(slots) != len(nets):
                out.append('%s gathers %d nets from %s.%s on, past its end' % (fn, len(nets), part, first))
            for f, n in zip(slots, nets):
                net = re.sub(r'^.*\.', '', n)
                unit = re.search(r'\[(\d+)\]', n)  # the unit's number ends the slot's prefix
                if (f != net and not f.endswith('_' + net)) or \
                        (unit and not f[:len(f) - len(net)].rstrip('_').endswith(unit.group(1))):
                    out.append('%s gathers %s into %s.%s, the slot of another net' % (fn, n, part, f))
            assigned.update(slots)
        for f in fields:
            if assigned[f] != 1:
                out.append('%s.%s is gathered %d times in %s' % (part, f, assigned[f], fn))
            if f in packed:
                out.append('%s.%s hides the net of the run %s' % (part, f, run))
    return out


def edge_bits_gaps(S, stmts):
    """The edge terms of the clock controller's nets (ClockControllerNets) test bits formed once,
    where eval_pass declares them (clock_edges): a statement after that point that writes one
    of those nets, or no such point, is a gap."""
    hist = open(os.path.join(ROOT, 'family_b/model/edge_history.h')).read()
    m = re.search(r'struct ClockControllerNets \{(.*?)\n\};', hist, re.S)
    if not m:
        return ['struct ClockControllerNets not found']
    nets = set(re.findall(r'store_t<1> (\w+)', m.group(1)))
    at = [i for i, st in enumerate(stmts) if st.get('kind') == 'DeclStmt' and
          any(d.get('kind') == 'VarDecl' and d.get('name') == 'clock_edges' for d in st.get('inner', []))]
    if len(at) != 1:
        return ["eval_pass forms the clock controller's edge bits %d times" % len(at)]
    gaps = []
    for st in S:
        if st['idx'] <= at[0]:
            continue
        hit = sorted({w for w in st['writes'] for n in nets if conflict(n, w)})
        if hit:
            gaps.append("%s writes %s after the clock controller's edge bits are formed" % (st['label'], ', '.join(hit)))
    return gaps


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    build = int(args[0]) if args else 2
    cache = os.environ.get('KELTO_PASS_ORDER_CACHE')
    with tempfile.TemporaryDirectory() as tmp:
        READS.ignore(tmp)
        if cache:
            READS.ignore(cache)
            os.makedirs(cache, exist_ok=True)
        for path in dump_sources(build, cache or tmp):
            for obj in load(path):
                walk_decls(obj)
        io, io_gaps = io_map_fields(cache or tmp, build)
    for name, defs in funcs.items():
        raw[name] = [analyse_body(p, b) for (p, b, n) in defs]
    params, body, node = funcs['eval_pass'][0]
    S = pass_statements(params, body.get('inner', []))
    ws = write_selects()
    for s in S:
        if 'io_read_ports_early' in s['label'] or 'io_read_ports_late' in s['label']:
            s['reads'] = sorted(set(s['reads']) | io)
            s['cond'] = s['reads']
        if 'io_write_side' in s['label']:
            s['writes'] = sorted(set(s['writes']) | ws)

    backward = collections.defaultdict(set)  # field -> readers
    edge_late = set()
    for i, s in enumerate(S):
        rnow = s['cond'] if s['conditional'] else s['reads']
        for f in rnow:
            if bookkeeping(f):
                continue
            if any(conflict(f, w) for j in range(i, len(S)) for w in S[j]['writes'] if not bookkeeping(w)):
                backward[f].add(i)
                if s['conditional']:
                    edge_late.add(f)
    late_cond = []  # (field, reader, clocked writers before it), once each
    for f, readers in sorted(backward.items()):
        for i in sorted(readers):
            before = [j for j in range(i) for w in S[j]['writes'] if not bookkeeping(w) and conflict(f, w)]
            if any(S[j]['conditional'] for j in before):
                entry = (f, S[i]['label'], sorted({S[j]['label'] for j in before if S[j]['conditional']}))
                if entry not in late_cond:
                    late_cond.append(entry)
    overwritten = set()
    for w, sw in enumerate(S):
        if sw['conditional']:
            continue
        for f in sw['writes']:
            if bookkeeping(f):
                continue
            for c in range(w + 1, len(S)):
                if S[c]['conditional'] and any(conflict(f, g) for g in S[c]['writes']):
                    overwritten.add(f)

    for f in os.environ.get('KELTO_PASS_ORDER_SHOW', '').split(','):
        if not f:
            continue
        for i in sorted(backward.get(f, ())):
            later = sorted({S[j]['label'] for j in range(i, len(S)) for w in S[j]['writes'] if not bookkeeping(w) and conflict(f, w)})
            print('  %s read in %s; written later by %s' % (f, S[i]['label'], ', '.join(later)))
    lists = repeat_lists()
    status = 0
    start = lists.get('late_inputs_at_start', set())
    after = set().union(*(v for k, v in lists.items() if k.startswith('combinational_after_')))
    # Where the repeat test takes the snapshot for readers in each combinational block.
    at_block = {'_combo__TOP__181': 'late_inputs_at_predecode', '_combo__TOP__295': 'late_inputs_at_memory_path',
                '_combo__TOP__339': 'late_inputs_at_pads', '_combo__TOP__351': 'late_inputs_at_fuse_latches'}
    print('signals read before a later step of the pass writes them: %d' % len(backward))
    # A reader is covered by the snapshot at the start of the pass, or by the one taken at the start
    # of its combinational block (the bits it uses there, when the list takes only those).
    missing = sorted(f for f, readers in backward.items() if f not in start and any(
        f not in lists.get(at_block.get(S[i]['label'].split('/')[0], ''), set()) for i in readers))
    for f in missing:
        print('  MISSING from late_inputs_at_start: %s' % f)
        status = 1
    print('readers whose signal a clocked step writes earlier in the pass (each needs a snapshot where it reads):')
    for f, reader, writers in late_cond:
        block = reader.split('/')[0]
        covered = f in lists.get(at_block.get(block, ''), set())
        print('  %s read in %s after %s%s' % (f, reader, ', '.join(writers), '' if covered else '  MISSING SNAPSHOT'))
        if not covered:
            status = 1
    print('signals a combinational step writes and a later clocked step overwrites: %s' % ', '.join(sorted(overwritten)))
    for f in sorted(overwritten - after):
        print('  MISSING from the combinational_after_* lists: %s' % f)
        status = 1
    for f in sorted(edge_late):
        print('  EDGE TEST BEFORE A WRITER: %s' % f)
        status = 1
    for p in io_gaps:
        print('  REGISTER MAP READ: %s' % p)
        status = 1
    for p in gather_gaps():
        print('  END-OF-PASS GATHER: %s' % p)
        status = 1
    late_gaps, late_extra = late_inputs_gaps(backward)
    for p in late_gaps:
        print('  LATE INPUTS: %s' % p)
        status = 1
    if late_extra:
        print('fields of the start list\'s run read before no later writer by this analysis: %s' % ', '.join(late_extra))
    for p in edge_bits_gaps(S, body.get('inner', [])):
        print('  EDGE BITS: %s' % p)
        status = 1
    for p in unit_memo_gaps():
        print('  UNIT MEMO: %s' % p)
        status = 1
    for p in value_memo_gaps(S):
        print('  VALUE MEMO: %s' % p)
        status = 1
    for p in fixpoint_memo_gaps():
        print('  FIXED-POINT MEMO: %s' % p)
        status = 1
    for p in marked_call_gaps(S):
        print('  CHANGE MARK: %s' % p)
        status = 1
    for w, ps in sorted(TAKEN_GAPS.items()):
        for p in sorted(ps):
            print('  CHANGE MARK: %s: %s' % (w, p))
            status = 1
    text, problems = activity_text()
    for p in problems:
        print('  ACTIVITY GATE: %s' % p)
        status = 1
    current = open(ACTIVITY_FILE).read() if os.path.exists(ACTIVITY_FILE) else ''
    if '--write' in sys.argv:
        # The list with the digest of every input this run read, and its manifest.
        rel = os.path.relpath(ACTIVITY_FILE, ROOT)
        changed = generated_lists.write_lists('family_b/model/' + generated_lists.INPUTS_NAME, {rel: text}, READS)
        for p in changed:
            print('  STALE DUMP: %s differs from what this run read (nothing written)' % p)
            status = 1
        if not changed:
            print('wrote %s and its inputs\' digests' % rel)
    elif current != text:
        print('  STALE: %s (rerun with --write)' % os.path.relpath(ACTIVITY_FILE, ROOT))
        status = 1
    unknown = [n or '<indirect>' for n, _ in unknown_callees.most_common()]
    print('calls without a body in the pass sources (their reference arguments count as written): %s' % ', '.join(unknown))
    print('ok' if status == 0 else 'gaps found')
    return status


if __name__ == '__main__':
    sys.exit(main())
