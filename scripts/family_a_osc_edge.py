#!/usr/bin/env python3
"""Checks the inputs that family A's oscillator-edge evaluations compare before leaving logic out.

An evaluation on an edge of oscillator 0 on which the main clock holds leaves four groups of
combinational logic out of its passes (family_a/model/schedule_osc.cpp; the groups are the calls
after `osc_leave_out(...)` in the blocks of family_a/model/shared_blocks.cpp). That is exact while
nothing a group reads can change on such an edge unless it is compared before the group: the clock
nets outside the oscillator's (kOscNets in schedule_osc.cpp) and the signals of OscGroupInputs
(schedule_members.inc). This script works that out from the pass's read and write sets:

  1. the steps of the pass as scripts/family_a_pass_order.py dumps them (PASS_ORDER_DUMP), with the
     net each edge test reads, gathered per function (a local variable may carry a value from one
     statement of a function to the next);
  2. a clocked statement whose edge tests read only nets outside the oscillator's cannot run on such
     an edge (its writes do not count); functions that reach the store through tables of member
     pointers (the oscillator and reset synchroniser chains, the source switch, the debug phase
     synchronisers) are given the fields their tables name;
  3. from the oscillator input and the oscillator's nets, every function outside the groups that
     reads something that may change may change what it writes, except the nets outside the
     oscillator's and the compared signals (both are checked before each group);
  4. a read of a group that may change is reported: it must be compared (added to OscGroupInputs)
     or the step that changes it moved or proved unable to.

  5. the settle list (osc_edge_settle.inc): what a pass of the list must leave standing for the pass
     after it, which would only confirm, to be left out: the fields (and oscillator nets) a step of
     the list reads outside its edge tests where it or a later step writes them. Clocked steps and
     the functions of EDGE_ONLY (every statement under their edge tests) read nothing that counts;
     a net group a statement indexes by a loop counts as the nets the loop names. Computed for the
     rest instance (the rest group's entries left out) and for the whole list; a field whose last
     writer could be a clocked step after another writer keeps that instance's confirming pass.

  6. the full-pass settle list (full_pass_settle.inc), what a full pass of the rest instance must
     leave standing for the full evaluation's confirming pass to be left out (used on the main
     clock's falling edge): the same rule over the whole pass, fields and nets read outside edge
     tests where a later step writes them, and the nets that a clocked step writing after a
     combinational writer tests, which must show no edge (no rising edge where its steps test none
     falling). Refined where the sources prove it: a change key read only by its own
     compare-and-store (CHANGE_KEYS), the bits of a word owned by different masked writers
     (BIT_OWNERS), the port pins' nets and named-net tables written by element, the groups'
     leave-out checks (they read nothing while the leave-out is off), a gate cell's latch that one
     call alone names and that call's function alone reads and writes (gate_latches). A change key named in another
     form or a writer of an owned word outside its owners' masked form is a KEY or OWNER line (exit
     status 1). With --full-settle the lists are printed.

  7. a compared signal the list writes is tested against the evaluation's start after each pass: it
     has one writer in the list and no step of the pass writes it after that one (a step left out
     that reads it between two writers could see a value the end does not show). Otherwise a
     WRITERS line (exit status 1); a writer the sets take whole where it writes a part by a loop is
     named with its bits in PART_WRITERS (its statement checked in its body).

  8. edge directions: whether a function of the pass may test a falling edge is read from its text
     and from every function and free helper it reaches, with the helpers' template arguments bound
     (a table walker tests a falling edge exactly where a row it walks has `falling` set; a direction
     given as a template argument, `edge<N, C.falling>`, counts where it is true). The reading must
     find every function the text alone found, read the oscillator chains' walkers by their rows, and
     leave no net the compiled pass tests for its fall (kFallingTested in clock_gating/nets.h, which
     `fall<N>` asserts) to a function read as testing rises alone (a FALLS line otherwise, exit
     status 1). Printed: the functions seen testing a fall only so, the falling nets a reading of the
     functions' own text leaves to none, and the oscillator-edge list's entries by what a falling
     edge can make them do.

  9. the main-clock edge's first pass (main_edge_pass.inc, main_edge_writes.inc): the list above and,
     after the main clock's one writer (net 0), every step that reads its value or what a step so
     reached wrote, closed in pass order (a step before the writer reads the clock as it stood). The
     clock is tested through its sampled copy, so a clocked or mixed step's read of it is an edge
     test that cannot fire in the pass that moves it. Cut at the nets outside the oscillator's other
     than the main clock and the ports' pin nets, and at the compared signals; with what its entries
     may write. A second writer of the main clock, or a group's statement the reach takes apart from
     its leave-out check, is a MAIN line (exit status 1).

 10. the falling main-clock edge's second pass (fall_edge_pass.inc), for the rest instance with every
     member of its own rest bit at rest: since the first pass (the list of 9, which stood) only what
     that list writes may have changed, less what its test found standing. Seeds: a step reading,
     outside its edge tests, what a step of that list writes later in the pass, and a step that may
     see an edge of a net that list writes (the nets' older copy, or the newer one of a net tested
     through its sampled copy; the main clock falls, which a function testing rises alone does not
     see). Then every step reading what a reached step wrote before it, nothing cut. A reached unit
     without a statement to call is a FALL line (exit status 1); --fall-pass prints the seeds and
     the sizes of narrower forms, measured (fall_reach_forms).

    python3 scripts/family_a_osc_edge.py [build] [--write] [--full-settle] [--fall-pass]  # needs clang++

With --write family_a/model/generated_lists.inputs records the sha256 of every input the run read,
the step dump's inputs among them, and of each list (scripts/generated_lists.py, a test, finds a
list stale without clang); a dump older than the tree is refused (STALE DUMP).

The generated lists are worked out on kelto_a2's pass (build 2) and kelto_a1 uses them too: run with
build 1 (its own PASS_ORDER_DUMP from `family_a_pass_order.py 1`) and without --write, the script
must find them current (no STALE line); kelto_a1's pass gives the same lists today.

Exit status 1 when a group reads something that may change and is not compared. Statements after an
early `return` under an edge test count as combinational (their writes count: conservative).
"""
import functools, json, os, re, shutil, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
import generated_lists  # noqa: E402

# Every project file a run reads (the lists' digests, family_a/model/generated_lists.inputs).
READS = generated_lists.track()
import family_a_pass_order as po  # noqa: E402


def text(rel):
    return open(os.path.join(ROOT, rel)).read()


def net_positions():
    nets = text('family_a/clock_gating/nets.h')
    base = dict((m.group(1), int(m.group(2))) for m in re.finditer(
        r'(\w+) = (\d+),', nets[nets.index('namespace net_base {'):nets.index('}  // namespace net_base')]))
    named = dict((m.group(1), int(m.group(2))) for m in re.finditer(r'(\w+) = (\d+),', nets[nets.index('namespace net {'):]))
    return base, named


def oscillator_nets():
    base, named = net_positions()
    src = text('family_a/model/schedule_osc.cpp')
    block = src[src.index('constexpr NetMask kOscNets'):]
    block = block[:block.index('mask.m[n] = 0;')]
    return {base[b] + named[n] for b, n in re.findall(r'net_base::(\w+) \+ net::(\w+)', block)}


def compared_signals():
    """The fields of OscGroupInputs; a field holding one member of each element of an array of
    structures names it in its comment (`uint8_t port_sync_bits[6];  // port[k].sync_bits`)."""
    src = text('family_a/model/schedule_members.inc')
    block = src[src.index('struct OscGroupInputs {'):]
    block = block[:block.index('};')]
    out = set(re.findall(r'\b(\w+)(?:\[[^\]]*\])?;', block))
    out |= {a + '.' + b for a, b in re.findall(r';\s*//\s*(\w+)\[\w+\]\.(\w+)', block)}
    return out


def compared_table_holes(compared):
    """The test after each pass of an oscillator-edge evaluation takes the compared signals from
    OSC_GROUP_INPUT_FIELDS in schedule_osc.cpp (of each, the bytes the list's entries may write): it
    must name the fields of OscGroupInputs, a member of each element as EACH(array, member), the pins'
    terms of the memo sites as PIN(field) (a test seam leaves those out). A field on one side only is
    a COMPARED TABLE line (exit status 1)."""
    src = text('family_a/model/schedule_osc.cpp')
    block = src[src.index('#define OSC_GROUP_INPUT_FIELDS(F, EACH, PIN)'):]
    block = block[:block.index('\nnamespace {')]
    table = set(re.findall(r'\b(?:F|PIN)\((\w+)\)', block))
    for a, m in re.findall(r'\bEACH\((\w+), (\w+)\)', block):
        table |= {a + '.' + m, a + '_' + m}
    return sorted(table ^ compared)


def groups():
    """{block: offset of its `if (osc_leave_out(...)) return;`} in shared_blocks.cpp. What a step
    of the block runs after that statement (its `site`, the offset of the block's statement it
    stands under, is past it) belongs to the group: a named function, a call that takes arguments
    (`portd_drive(...)`, dumped as a statement of the block) or a statement under a condition."""
    src = text('family_a/model/shared_blocks.cpp')
    out = {}
    for m in re.finditer(r'void Vsim_top::(_combo__TOP__\d+)\(Syms\*[^)]*\) \{(.*?)\n\}', src, re.S):
        at = m.group(2).find('if (osc_leave_out(')
        if at >= 0:
            out[m.group(1)] = m.start(2) + at
    return out


def table_fields():
    """Fields reached through tables of member pointers, by the function that walks the table."""
    clk = text('family_a/clkctrl/pass.cpp')
    chains = set(re.findall(r'&S::(\w+)', clk[clk.index('constexpr OscChain kOscChains'):clk.index('template <const auto& Table')]))
    switch = set(re.findall(r'm\.(\w+)', clk[clk.index('source_sync'):clk.index('source_sync') + 3000])) - {'rise', 'fall'}
    rst = set(re.findall(r'&SignalStore::(\w+)', text('family_a/reset_bod/pass.cpp')))
    dbg = text('family_a/debug_port/pass.cpp')
    phases = (set(re.findall(r'm\.(\w+)', dbg)) | set(re.findall(r'&Vsim_top::(\w+)', dbg))) - {'rise', 'fall'}
    # (each of these tests edges of nets its table names: it reads the nets too)
    out = {'clkctrl_osc_chains': chains, 'clkctrl_source_switch': switch, 'reset_source_syncs_main': rst,
           'reset_source_syncs_bundle': rst, 'dbg_phase_status_syncs': phases, 'dbg_phase_captures': phases}
    out = {k: v | {'NETS'} for k, v in out.items()}
    # Every function of a source that reaches the store through member pointers may read and write
    # every field that source's tables name (the oscillator start-up and divider chains, the port
    # multiplexer's registers, the custom logic's edge flags, ...).
    for module in sorted(os.listdir(os.path.join(ROOT, 'family_a'))):
        d = os.path.join(ROOT, 'family_a', module)
        if module == 'access' or not os.path.isdir(d):
            continue
        for f in sorted(os.listdir(d)):
            if not f.endswith('.cpp'):
                continue
            src = text(os.path.join('family_a', module, f))
            if not re.search(r'\.\*[A-Za-z(]|->\*', src):
                continue
            for fn, fields in member_pointer_fields(src).items():
                if fields:
                    out[fn] = out.get(fn, set()) | fields
    return out


def braced(src, at):
    """End of the braces that open at or after `at`."""
    i = src.index('{', at)
    depth = 0
    while True:
        if src[i] == '{':
            depth += 1
        elif src[i] == '}':
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1


def member_pointer_fields(src):
    """Vsim_top member function -> the fields named by the member-pointer tables it uses, directly or
    through the helpers of the same source."""
    tables = {}
    for m in re.finditer(r'^constexpr\s[^=;]*?\b(k\w+)(?:\[\w*\])?\s*=\s*\{', src, re.M):
        body = src[m.end() - 1:braced(src, m.end() - 1)]
        tables[m.group(1)] = set(re.findall(r'&(?:S|SignalStore|Vsim_top|\w+Signals)::(\w+)', body))
        if re.search(r'\bnet(?:_base)?::|\bkClk\b|\bkOsc\w*\s*\+', body):
            tables[m.group(1)].add('NETS')  # a table of clocks: its walker tests their edges
    defs = {}
    for m in re.finditer(r'^[A-Za-z][^;{}()]*?\b((?:Vsim_top::)?\w+)\(([^;{}]|\n)*?\)\s*(?:const\s*)?\{', src, re.M):
        end = braced(src, m.end() - 1)
        defs.setdefault(m.group(1), []).append(src[m.end() - 1:end])
    def reach(name, seen):
        if name in seen:
            return set()
        seen.add(name)
        out = set()
        for body in defs.get(name, []):
            words = set(re.findall(r'\b\w+\b', body))
            for t in words & set(tables):
                out |= tables[t]
            for h in words & set(defs):
                out |= reach(h, seen)
        return out
    return {n.split('::')[1]: reach(n, set()) for n in defs if n.startswith('Vsim_top::')}


GEN_PASS = 'family_a/model/osc_edge_pass.inc'
GEN_WRITES = 'family_a/model/osc_edge_writes.inc'
GEN_SETTLE = 'family_a/model/osc_edge_settle.inc'
GEN_FULL_SETTLE = 'family_a/model/full_pass_settle.inc'
GEN_STANDS = 'family_a/model/osc_edge_stands.inc'
GEN_MAIN_PASS = 'family_a/model/main_edge_pass.inc'
GEN_MAIN_WRITES = 'family_a/model/main_edge_writes.inc'
GEN_FALL_PASS = 'family_a/model/fall_edge_pass.inc'
GEN_INPUTS = 'family_a/model/' + generated_lists.INPUTS_NAME
_defs = {}


def definition_file(name):
    """The family A source that defines Vsim_top::name: a .cpp, or for a function defined inline, the
    module's header that holds it (the call sites of a module's idle checks, twi/idle.h)."""
    if not _defs:
        for ext in ('.cpp', '.h'):
            for module in sorted(os.listdir(os.path.join(ROOT, 'family_a'))):
                d = os.path.join(ROOT, 'family_a', module)
                if not os.path.isdir(d):
                    continue
                for f in sorted(os.listdir(d)):
                    if f.endswith(ext):
                        rel = os.path.join('family_a', module, f)
                        for m in re.finditer(r'\bVsim_top::(\w+)\(', text(rel)):
                            _defs.setdefault(m.group(1), rel)
    return _defs.get(name)


def statement_at(src, at):
    """The statement that begins at offset `at`: up to its `;` (or the `}` closing its braces)."""
    depth, i = 0, at
    while i < len(src):
        c = src[i]
        if c in '({[':
            depth += 1
        elif c in ')]':
            depth -= 1
        elif c == '}':
            depth -= 1
            if depth == 0:
                return src[at:i + 1]
        elif c == ';' and depth == 0:
            return src[at:i + 1]
        i += 1
    raise ValueError('no statement at %d' % at)


def demangled_call(mangled):
    out = subprocess.run(['c++filt', mangled], stdout=subprocess.PIPE, universal_newlines=True, check=True).stdout.strip()
    out = out.split('Vsim_top::', 1)[1]
    out = re.sub(r'(\d+)u\b', r'\1', out)
    return out + ';'


def step_unit(s):
    """The unit of the oscillator-edge pass a step of the dump belongs to: a clocked block of the
    pass (with its edge test), a function a row or block calls, or a statement of a row or block."""
    parts = s['label'].split('/')
    if len(parts) > 1 and parts[1].startswith('if@'):
        return ('block', s.get('top_site'))
    if len(parts) >= 3:
        return ('call', parts[1], s.get('site'))
    if len(parts) == 2:
        return ('stmt', parts[1].split('@')[0], s.get('site'))
    return ('top', s['label'])


def edge_units(steps, tables, osc):
    """The pass as units the oscillator-edge pass can call, in pass order: a clocked block of the
    pass with its edge test, a function a row or block calls, or a statement of a row or block."""
    units, order = {}, []
    for s in steps:
        uid = step_unit(s)
        reads, writes = set(s['reads']), set(s['writes'])
        for name, fields in tables.items():
            if '/' + name + '@' in s['label'] or s['label'].endswith('/' + name) or '/' + name + '/' in s['label']:
                reads |= fields
                writes |= fields - {'NETS'}
        if uid not in units:
            units[uid] = {'reads': set(), 'writes': set(), 'label': s['label'], 'callee': s.get('callee'),
                          'top_site': s.get('top_site')}
            order.append(uid)
        if s['kind'] == 'clocked':
            nets = [r for r in s['reads'] if is_net(r)]
            if nets and all(r.startswith('net:') and int(r[4:]) not in osc for r in nets):
                continue  # cannot run on an oscillator edge
        units[uid]['reads'] |= reads
        units[uid]['writes'] |= writes
    return [(uid, units[uid]) for uid in order]


def unit_text(uid, u):
    if uid[0] == 'block':
        src = text('family_a/model/schedule.cpp')
        st = statement_at(src, uid[1])
        return re.sub(r'\n\s*log_block\(\d+\);', '', st)
    if uid[0] == 'call' and uid[1] == 'gated' or uid[0] == 'call' and u['callee']:
        return demangled_call(u['callee'])
    if uid[0] == 'stmt':
        rel = definition_file(uid[1])
        st = statement_at(text(rel), uid[2])
        return row_call_for_local(uid[1], rel, st) or st
    return None


def row_call_for_local(row, rel, st):
    """A row's statement that calls a function local to the row's source (in its unnamed namespace)
    cannot stand in the list, which is compiled in schedule.cpp: the list calls the row instead,
    where the row's body is that statement after early returns alone (`if (...) return;`, which only
    leave out what the statement would find nothing to do for). None otherwise."""
    m = re.match(r'(\w+)\(', st)
    if not m:
        return None
    src = text(rel)
    local = any(re.search(r'\b%s\(' % re.escape(m.group(1)), src[a.end():braced(src, a.end() - 1)])
                for a in re.finditer(r'^namespace \{', src, re.M))
    if not local:
        return None
    for body in member_body(row):
        rest = re.sub(r'if \((?:[^()]|\([^()]*(?:\([^()]*\))*[^()]*\))*\) return;', '', body[1:-1])
        if rest.split() != st.split():
            return None
    return '%s();' % row if member_body(row) else None


# Writers that the sets take as writing a whole field where they write a part named by a loop: the
# function, the field, the bits it writes and the statement that writes them (checked in its body).
# The serial ports' read words go to the data bytes of slots 34 to 37 of the response vector.
PART_WRITERS = {
    'dbusif_copy_usart_responses': ('bus_periph_resp', (9 * 34 + 1, 9 * 37 + 9),
                                    'for (unsigned k = 0; k < 4; ++k) chip::set_field(bus_periph_resp, '
                                    'kBits * (34 + k) + 1, 8, usart[k].rdata);'),
}


def part_writer_holes():
    """PART lines: a writer of PART_WRITERS whose body no longer holds its statement."""
    holes = []
    for name, (field, _bits, stmt) in sorted(PART_WRITERS.items()):
        if not any(' '.join(stmt.split()) in ' '.join(b.split()) for b in member_body(name)):
            holes.append('%s: its body no longer writes %s as `%s`' % (name, field, stmt))
    return holes


def unit_writes(u):
    """A unit's writes, with the parts PART_WRITERS names for the whole fields the sets give."""
    out = set(u['writes'])
    for name, (field, (lo, hi), _stmt) in PART_WRITERS.items():
        if re.search(r'/%s(?:@|/|$)' % name, u['label']) and field in out:
            out = (out - {field}) | {'%s.[%d:%d]' % (field, lo, hi)}
    return out


def compared_writer_holes(units, reached, cut_written):
    """A compared signal the list may write is tested after each pass against the evaluation's
    start: exact where a step left out that reads it reads what it read in the settled pass. So it
    has one writer in the list, and no step of the pass writes it after that writer (a reader between
    the two would see a value the end does not show); steps before it write what they wrote in the
    settled pass (they are left out: what they read stands). Clocked steps under nets outside the
    oscillator's do not count (edge_units); a part of a field counts by its bits where the sets or
    PART_WRITERS name them. A compared signal against that rule is a WRITERS line (exit status 1)."""
    listed = {uid for uid, _u in reached}
    holes = []
    for c in sorted(cut_written):
        if c.startswith('net:'):
            continue
        at = [(i, uid, u) for i, (uid, u) in enumerate(units)
              if any(not po.bookkeeping(w) and po.conflict(w, c) for w in unit_writes(u))]
        mine = [i for i, uid, _u in at if uid in listed]
        if not mine:
            continue
        later = [u['label'] for i, uid, u in at if i > mine[0]]
        if later:
            holes.append('%s: written by %s in the list and after it by %s'
                         % (c, units[mine[0]][1]['label'], ', '.join(later[:4])))
    return holes


def group_input_table():
    """OSC_GROUP_INPUT_FIELDS in schedule_osc.cpp as (member of OscGroupInputs, the store's field path)."""
    src = text('family_a/model/schedule_osc.cpp')
    block = src[src.index('#define OSC_GROUP_INPUT_FIELDS(F, EACH, PIN)'):]
    block = block[:block.index('\nnamespace {')]
    out = [(x, x) for x in re.findall(r'\b(?:F|PIN)\((\w+)\)', block)]
    out += [(a + '_' + m, a + '.' + m) for a, m in re.findall(r'\bEACH\((\w+), (\w+)\)', block)]
    return out


def group_input_moves(steps, tables):
    """The groups' checks after the first (group 396's, which compares and records every compared
    signal) compare and record only what a step between that check and theirs may write in pass order
    (OSC_GROUP_INPUT_MOVES(group, member) in osc_edge_writes.inc): within one pass the others hold at
    the later check what they held at the first, in the recorded pass as in the pass that compares.
    Every pass calls the checks in this order (the full pass's blocks, the falling edge's list taken
    from it); checks out of that order are a GROUP ORDER line (exit status 1). Returns (lines, holes)."""
    grouped = groups()

    def block_of(st):
        parts = st['label'].split('/')
        return parts[1].split('@')[0] if len(parts) > 2 else None

    checks = {}
    for b, at in grouped.items():
        mine = [i for i, st in enumerate(steps) if block_of(st) == b]
        after = [i for i in mine if st_site(steps[i]) is not None and st_site(steps[i]) > at]
        if mine:
            checks[b] = after[0] if after else mine[-1] + 1
    order = sorted(checks, key=checks.get)
    holes = []
    if not order or order[0] != '_combo__TOP__396':
        holes.append('the first group check in pass order is %s, not group 396\'s' % (order[0] if order else 'none'))
    if set(checks) != set(grouped):
        holes.append('no step of the dump places the checks of %s' % ', '.join(sorted(set(grouped) - set(checks))))
    table = group_input_table()
    lines = []
    first = checks.get('_combo__TOP__396', 0)
    for b in order[1:]:
        written = set()
        for st in steps[first:checks[b]]:
            writes = {w for w in st['writes'] if not po.bookkeeping(w)}
            for name, fields in tables.items():
                if '/' + name + '@' in st['label'] or st['label'].endswith('/' + name) or '/' + name + '/' in st['label']:
                    writes |= fields - {'NETS'}
            written |= writes
        group = b[len('_combo__TOP__'):]
        lines += ['OSC_GROUP_INPUT_MOVES(%s, %s)' % (group, member) for member, path in table
                  if any(po.conflict(w, path) for w in written)]
    return lines, holes


def st_site(st):
    return st.get('site')


def take_writes(writes, may, cut, cut_written):
    """A reached step's writes into a reach: a net group by its nets; a name `cut` stops is recorded in
    cut_written and not followed, the others join `may`."""
    for w in writes:
        if po.bookkeeping(w):
            continue
        ws = ['net:%d' % n for n in range(po.NET_COUNT) if po.conflict(w, 'net:%d' % n)] \
            if w.startswith(('netgrp:', 'NETS')) else [w]
        for x in ws:
            if cut(x):
                cut_written.add(x)
            else:
                may.add(x)


def edge_fanout(units, osc, compared):
    """The units an edge of the oscillators reaches (what they read may change), the fields they may
    write, and the nets outside the oscillator's and compared signals they may change."""
    def cut(f):
        return (f.startswith('net:') and int(f[4:]) not in osc) or po.unranged(f) in compared
    may = {'sim_clk_in'} | {'net:%d' % n for n in osc}
    reached = set()
    cut_written = set()
    grew = True
    while grew:
        grew = False
        for uid, u in units:
            if uid in reached or uid == ('top', 'pass/end_pass_copies') or uid[1:2] == ('end_pass_copies',):
                continue
            if any(not po.bookkeeping(r) and any(po.conflict(r, m) for m in may) for r in u['reads']):
                reached.add(uid)
                grew = True
                take_writes(u['writes'], may, cut, cut_written)
    return [(uid, u) for uid, u in units if uid in reached], may, cut_written


# The modules of the rest gate's group (family_a/model/rest_gate.cpp), by source folder: the rest
# instance of the oscillator-edge pass leaves their entries out, as the evaluation pass's rest instance
# leaves out their call sites. A module joins the group here and in the pass's call sites together.
REST_MODULES = ('wave_timer', 'timcapt', 'event_sys', 'analog_cmp', 'ccl', 'adc', 'wdt', 'twi', 'spi', 'usart', 'rtc')
# Members with their own rest bit (rest_gate_members.inc), by the predicate their call sites stand
# under: the rest instance runs their entries unless the bit says they rest too.
# The waveform timer, the capture timers and the event system share one bit.
REST_OWN_BITS = {'usart': 'usart_runs', 'rtc': 'rtc_runs', 'wave_timer': 'timers_runs', 'timcapt': 'timers_runs',
                 'event_sys': 'timers_runs'}


def unit_module(uid, u):
    """The source folder (family_a/<module>) of the function a unit calls, or None."""
    name = None
    if uid[0] == 'block':
        m = re.search(r'\b(_(?:sequent|multiclk|combo)__TOP__\d+)\(', unit_text(uid, u))
        name = m.group(1) if m else None
    elif uid[0] == 'call' and u['callee']:
        name = demangled_call(u['callee']).split('(')[0].split('<')[0]
    rel = definition_file(name) if name else None
    return rel.split('/')[1] if rel else None


# Fields the frame's tick writes between evaluations (the oscillator inputs, their toggle times): an
# entry that reads one runs in every pass, as its last run read the values before the tick.
TICK_FIELDS = ('sim_clk_in', 'sim_clk_t_last0', 'sim_clk_t_last1', 'sim_clk_t_last4', 'sim_clk_t_last23')


# Entries of the list that run on nearly every oscillator edge (measured on the idle loop with a
# test on each, callgrind's call counts): the clock network's side outputs and fan-out, which follow
# the oscillator's clocks, the prescaler and the ripple counters it clocks, the auxiliary divider and
# the oscillator's derived clocks. Their test would cost without leaving them out; they have none.
# Neither have the table walkers that test every net (NETS: one of the oscillator's nets moves on
# every such edge).
STANDS_NOT = ('clkgate_side_outputs', 'clock_fanout', 'clkctrl_aux_divider', 'clkctrl_prescaler',
              'clkctrl_ripple_a_flops', 'clkctrl_ripple_b_flops', 'clkctrl_ripple_c_flops', 'clkctrl_osc_derived')


# Entries with a test that run in nearly every evaluation's first pass (measured on the idle loop, a
# count of each tested entry's runs and stands by pass: in over 95 % of the oscillator-edge
# evaluations' first passes they ran, and in over 99 % of the main-clock edges' first passes), as
# each reads an oscillator net or what the entries before it move on every edge: the main-clock
# selector and its source clock, the prescaler's select, the divide-by-two clock, the main clock, the
# port multiplexer's pin clock and the reset controller's debug chain. Their first-pass test cost
# without leaving them out (osc_edge_stands.h, kStandsFirstRuns); they keep it in the later passes
# (where the working pass before moved less, some stand).
STANDS_FIRST_NOT = ('clkctrl_main_select', 'port_mux_pin_clock', 'clkctrl_main_source_clock', 'clkctrl_presc_select',
                    'reset_dbg_chain', 'clkctrl_div2_clock', 'clkctrl_main_clock')


# Functions the oscillator-edge pass calls in another form than the full pass: the form tests only
# the part of the function's change key that such an edge may move, as its evaluation starts from a
# settled store, where the key holds the other part as it stands. name -> (the form, the function that
# forms the part it leaves out). That part may name no field a function of the list writes, besides
# the compared signals and the nets outside the oscillator's (a pass that moves one falls back): a
# field it names that the list may write is a FORM line (exit status 1).
OSC_EDGE_FORMS = {'clkgate_side_outputs': ('clkgate_side_outputs_on_osc_edge', 'clkgate_side_slow_inputs'),
                  'clock_fanout': ('clock_fanout_on_osc_edge', 'clock_fanout_slow_inputs'),
                  'clkctrl_aux_divider': ('clkctrl_aux_divider_on_osc_edge', 'clkctrl_divider_slow_inputs')}


# Functions the oscillator-edge list and the main-clock edge's list (before the main clock's writer)
# call as a form that takes the evaluation's first pass (`first`: the lists' passes that start from
# the settled store) apart. There what an entry reads stands as that store holds it, but for what
# moves in the pass before it: the oscillator inputs the tick toggled (0 and 1 alone), the
# oscillator's nets, and what an entry before it writes that reads something moved (first_form_holes
# works the set out over the list). name -> (the form, a member `form(bool first)`; the fields of
# that set it reads, which the form tests itself). Any other field of the set it reads is a FIRST
# FORM line (exit status 1); nets outside the oscillator's and the compared signals are left out (a
# pass that moves one falls back).
OSC_EDGE_FIRST_FORMS = {
    'clkgate_oscillator_nets': ('clkgate_oscillator_nets_on_osc_edge', ('sim_clk_in',)),
    'clkgate_prescaler_stage_clocks': ('clkgate_prescaler_stage_clocks_on_osc_edge', ('clkctrl_osc_on', 'sim_clk_in')),
    'clkgate_side_outputs': ('clkgate_side_outputs_on_osc_edge', ()),
    'clock_fanout': ('clock_fanout_on_osc_edge', ('clkctrl_osc_on', 'clk_osc_pair')),
    'clkctrl_aux_divider': ('clkctrl_aux_divider_on_osc_edge', ('clkctrl_osc_on',)),
}


def osc_edge_form(t, first='first'):
    """The call the list makes for a unit's statement (the form of OSC_EDGE_FORMS where it has one, of
    OSC_EDGE_FIRST_FORMS with `first` as its argument)."""
    m = re.fullmatch(r'(\w+)\(\);', t)
    if m and m.group(1) in OSC_EDGE_FIRST_FORMS:
        if first is None:
            raise SystemExit('%s: a first-pass form after the main clock\'s writer' % m.group(1))
        return '%s(%s);' % (OSC_EDGE_FIRST_FORMS[m.group(1)][0], first)
    return '%s();' % OSC_EDGE_FORMS[m.group(1)][0] if m and m.group(1) in OSC_EDGE_FORMS else t


def first_form_holes(reached, osc, compared, show=False):
    """FIRST FORM lines: a function of OSC_EDGE_FIRST_FORMS that is not on the oscillator-edge list or
    whose form the model does not define, or a field it reads that may move in an evaluation's first
    pass before it and its entry does not name. What may move: the tick's fields, the oscillator's
    nets, and everything an entry writes that reads one of those or what an entry before it moved.
    An entry of OSC_EDGE_NET_FORMS without a form writes nothing there: it tests only nets outside the
    oscillator's, which show no edge in a pass that stands."""
    holes, moved, seen = [], set(), set()
    for uid, u in reached:
        t = unit_text(uid, u)
        if t is None or 'osc_leave_out' in t:
            continue
        m = re.fullmatch(r'(\w+)\(\);', t.strip())
        if m and m.group(1) in OSC_EDGE_NET_FORMS and OSC_EDGE_NET_FORMS[m.group(1)] is None:
            continue
        hit = set()
        for r in u['reads']:
            if po.bookkeeping(r) or po.unranged(r) in compared:
                continue
            if is_net(r):
                if any(po.conflict(r, 'net:%d' % k) for k in osc):
                    hit.add(r)
            elif po.unranged(r).split('.')[0] in TICK_FIELDS or any(po.conflict(r, m) for m in moved):
                hit.add(r)
        if m and m.group(1) in OSC_EDGE_FIRST_FORMS:
            name = m.group(1)
            form, named = OSC_EDGE_FIRST_FORMS[name]
            seen.add(name)
            if show:
                print('first form %s: reads moved before it %s' % (name, ', '.join(sorted(hit))))
            if not member_body(form):
                holes.append('%s: no %s' % (name, form))
            for r in sorted(hit):
                if po.unranged(r).split('.')[0] not in named:
                    holes.append('%s reads %s, which may move before it in a first pass' % (name, r))
        if hit:
            moved |= {w for w in u['writes'] if not po.bookkeeping(w)}
    holes += ['%s: not on the oscillator-edge list' % n for n in sorted(set(OSC_EDGE_FIRST_FORMS) - seen)]
    return holes


# Functions the oscillator-edge list (not the main-clock edge's, where the main clock moves) calls as
# the same steps with every edge test of a net outside the oscillator's taken as none
# (family_a/model/osc_edge_forms.h: in a pass of the list that stands none of those nets moves, as for
# the list's cut). name -> the form, a function of the model taking it (`form(*this);`), or None where
# the function tests no net of the oscillator's and so does nothing in such a pass: the entry calls
# nothing. The sources assert the nets (static_assert on osc_edge_net, which schedule_osc.cpp holds
# to kOscNets).
OSC_EDGE_NET_FORMS = {'clkctrl_osc_chains': 'clkctrl_osc_chains_on_osc_edge',
                      'clkctrl_osc_startup_chains': 'clkctrl_osc_startup_chains_on_osc_edge',
                      'clkctrl_source_switch': 'clkctrl_source_switch_on_osc_edge',
                      'clkctrl_prescaler': 'clkctrl_prescaler_on_osc_edge',
                      'reset_source_syncs_main': 'reset_source_syncs_main_on_osc_edge',
                      'reset_source_syncs_bundle': 'reset_source_syncs_bundle_on_osc_edge',
                      'dbg_phase_status_syncs': 'dbg_phase_status_syncs_on_osc_edge',
                      'dbg_phase_captures': 'dbg_phase_captures_on_osc_edge',
                      'clkctrl_osc_div_chains': None, 'clkctrl_osc_derived': None,
                      'clkctrl_ripple_a_flops': None, 'clkctrl_ripple_b_flops': None,
                      'clkctrl_ripple_c_flops': None}


def osc_edge_net_form(t):
    """The oscillator-edge list's call for a unit's statement: its form of OSC_EDGE_NET_FORMS, a
    comment where the form is None, else as osc_edge_form."""
    m = re.fullmatch(r'(\w+)\(\);', t)
    if not m or m.group(1) not in OSC_EDGE_NET_FORMS:
        return osc_edge_form(t)
    form = OSC_EDGE_NET_FORMS[m.group(1)]
    return '%s(*this);' % form if form else '// %s: tests no net of the oscillator\'s' % m.group(1)


def osc_edge_net_form_holes():
    """NET FORM lines: a form of OSC_EDGE_NET_FORMS that family_a/model/osc_edge_forms.h does not
    declare, or a function it names that the model does not define."""
    decl = text('family_a/model/osc_edge_forms.h')
    holes = []
    for name, form in sorted(OSC_EDGE_NET_FORMS.items()):
        if not member_body(name):
            holes.append('%s: no such function' % name)
        if form and not re.search(r'\bvoid %s\(Vsim_top& m\);' % form, decl):
            holes.append('%s: osc_edge_forms.h does not declare %s' % (name, form))
    return holes


def osc_edge_form_holes(steps, may, osc):
    """FORM lines: a field named by the function forming the part of a key that a form of
    OSC_EDGE_FORMS leaves out, which a function of the list may write (may: the list's written fields,
    without the compared signals and the nets outside the oscillator's). A net of a net group is
    named as `group[net::name]`, a member of an array's elements as `array[k].member`."""
    fields = set()
    for s in steps:
        fields |= {f.split('.')[0] for f in s['reads'] + s['writes'] if not is_net(f)}
    base, named = net_positions()
    holes = []
    for name, (form, standing) in sorted(OSC_EDGE_FORMS.items()):
        bodies = member_body(standing)
        if not bodies or not any(re.search(r'\b%s\(' % name, b) for b in member_body(form)):
            holes.append('%s: no %s, or %s does not call %s' % (name, standing, form, name))
            continue
        named_fields = set()
        for body in bodies:
            for group, net in re.findall(r'\b(\w+)\[net::(\w+)\]', body):
                if group in base and net in named:
                    named_fields.add('net:%d' % (base[group] + named[net]))
            members = re.findall(r'\b(\w+)\[[^\]]*\]\.(\w+)', body)
            named_fields |= {a + '.' + m for a, m in members if a in fields}
            named_fields |= set(re.findall(r'\b[a-z_]\w*\b', re.sub(r'\.\w+', '', body))) & fields - {a for a, _ in members}
        if not named_fields:
            holes.append('%s: %s names no field of the pass' % (name, standing))
        for f in sorted(named_fields):
            hit = sorted(m for m in may if po.conflict(f, m))
            if hit:
                holes.append('%s: %s names %s, which the list may write (%s)' % (name, standing, f, ', '.join(hit[:4])))
    return holes


def stand_entries(reached, may, osc, compared):
    """{entry index: (oscillator nets, fields)} for the entries of the list that run only where one of
    them moved (the stand test, schedule.cpp): the oscillator nets the entry reads or writes (a net
    group, or every net for a table walker, as the oscillator nets in it), and of the fields the
    entry reads those an edge may change (may; a member of every element where either side names
    one), with the fields it writes. Compared signals and the nets outside the oscillator's are left
    out: a pass that moves one falls back, whatever the entry did. The rest group's entries (their
    markers, memos and the rest gate already keep them idle), the pass's own clocked blocks (their
    edge tests are the test) and the entries that read what the tick writes have none.

    With each entry, the part of its nets and fields that no entry before it in the list writes
    (`after`): in an evaluation's first pass those stand as the evaluation found them when the entry
    comes (only an entry run before it in the pass could have moved them), so the first pass's test
    leaves them out."""
    out = {}
    n = -1
    earlier = set()  # what the entries before this one may write
    for uid, u in reached:
        t = unit_text(uid, u)
        if t is None or 'osc_leave_out' in t:
            continue
        n += 1
        before = set(earlier)
        earlier |= {w for w in u['writes'] if not po.bookkeeping(w)}
        if uid[0] == 'block' or unit_module(uid, u) in REST_MODULES:
            continue
        reads = {r for r in u['reads'] if not po.bookkeeping(r)}
        writes = {w for w in u['writes'] if not po.bookkeeping(w)}
        if any(r.split('.')[0] in TICK_FIELDS for r in reads) or 'NETS' in reads:
            continue
        if re.search(r'/(%s)(?:@|/|$)' % '|'.join(STANDS_NOT), u['label']):
            continue
        nets, fields = set(), set()
        for f in reads | writes:
            if is_net(f):
                nets |= {k for k in osc if po.conflict(f, 'net:%d' % k)}
        for r in reads:
            if is_net(r):
                continue
            for m in may:
                if is_net(m) or po.unranged(m) in compared or not po.conflict(r, m):
                    continue
                fields.add(settle_overlap(settle_key(r), settle_key(m)) if '.' in r or '.' in m else m)
        for w in writes:
            if not is_net(w) and po.unranged(w) not in compared:
                fields.add(settle_key(w))
        nets_after = {k for k in nets if not any(po.conflict('net:%d' % k, w) for w in before)}
        fields_after = {f for f in fields if not any(po.conflict(f, w) or po.conflict(w, f) for w in before)}
        first_runs = re.search(r'/(%s)(?:@|/|$)' % '|'.join(STANDS_FIRST_NOT), u['label']) is not None
        out[n] = (nets, fields, nets_after, fields_after, first_runs)
    return out


def ran_writes(reached, stands, tested_keys):
    """What the list's entries may write apart by the stand test: {entry: fields} for the entries with a
    test (their run is marked, osc_edge_stands.h), and the fields any entry without one may write (it
    may run in every pass). Nets and bookkeeping are left out; fields by settle_key (a whole field, or
    a member of every element of an array of MEMBER_SETTLE): a wider field only adds writers. Of an
    entry with a test only the fields that meet `tested_keys` (the compared signals and the settle
    lists' fields, the bytes the tests after a pass and the settle test read) are named: an entry that
    writes none of them needs no mark, and is paid for on every run where it has one."""
    tested, untested = {}, set()
    n = -1
    for uid, u in reached:
        t = unit_text(uid, u)
        if t is None or 'osc_leave_out' in t:
            continue
        n += 1
        names = {settle_key(w) for w in u['writes'] if not po.bookkeeping(w) and not is_net(w)}
        if n in stands:
            names = {f for f in names if any(po.conflict(f, k) for k in tested_keys)}
            if names:
                tested[n] = names
        else:
            untested |= names
    return tested, untested


def generated_edge_stands(stands, ran=None):
    lines = ['// What each entry of the oscillator-edge pass reads or writes that such an edge may move: the entry',
             '// runs only where one of them moved since the evaluation began (schedule.cpp, osc_entry_stands).',
             '// OSC_EDGE_STANDS(entry, field), OSC_EDGE_STANDS_EACH(entry, array, member) for that member of',
             '// every element, OSC_EDGE_STANDS_NET(entry, net); the _AFTER forms for what no entry before it',
             '// in the list writes (an evaluation\'s first pass leaves them out of the test);',
             '// OSC_EDGE_STANDS_FIRST_RUNS(entry) for an entry whose first-pass test is left out (it runs there',
             '// on nearly every edge). OSC_EDGE_RAN_WRITES(entry, field) and OSC_EDGE_RAN_WRITES_EACH(entry,',
             '// array, member) for what an entry with a test may write (compared signals included),',
             '// OSC_EDGE_UNTESTED_WRITES(field) and OSC_EDGE_UNTESTED_WRITES_EACH(array, member) for what',
             '// an entry without one may write. Generated by scripts/family_a_osc_edge.py --write; included',
             '// in schedule.cpp and schedule_osc.cpp. All are undefined at the end.']
    macros = ('OSC_EDGE_STANDS', 'OSC_EDGE_STANDS_EACH', 'OSC_EDGE_STANDS_NET', 'OSC_EDGE_STANDS_AFTER',
              'OSC_EDGE_STANDS_AFTER_EACH', 'OSC_EDGE_STANDS_AFTER_NET', 'OSC_EDGE_STANDS_FIRST_RUNS',
              'OSC_EDGE_RAN_WRITES', 'OSC_EDGE_RAN_WRITES_EACH', 'OSC_EDGE_UNTESTED_WRITES',
              'OSC_EDGE_UNTESTED_WRITES_EACH')
    for m in macros:
        params = ('e, a, x' if m.endswith('_EACH') and 'UNTESTED' not in m else 'a, x' if m.endswith('_EACH')
                  else 'e' if m.endswith('_FIRST_RUNS') else 'x' if 'UNTESTED' in m else 'e, x')
        lines += ['#ifndef %s' % m, '#define %s(%s)' % (m, params), '#endif']
    for n in sorted(stands):
        nets, fields, nets_after, fields_after, first_runs = stands[n]
        if first_runs:
            lines.append('OSC_EDGE_STANDS_FIRST_RUNS(%d)' % n)
        lines += ['OSC_EDGE_STANDS%s_NET(%d, %d)' % ('_AFTER' if k in nets_after else '', n, k) for k in sorted(nets)]
        for f in sorted(fields):
            parts = f.split('.')
            after = '_AFTER' if f in fields_after else ''
            lines.append('OSC_EDGE_STANDS%s_EACH(%d, %s, %s)' % (after, n, parts[0], parts[1]) if len(parts) > 1
                         else 'OSC_EDGE_STANDS%s(%d, %s)' % (after, n, f))
    tested, untested = ran or ({}, set())
    for n in sorted(tested):
        lines += ['OSC_EDGE_RAN_WRITES_EACH(%d, %s, %s)' % ((n,) + tuple(f.split('.'))) if '.' in f
                  else 'OSC_EDGE_RAN_WRITES(%d, %s)' % (n, f) for f in sorted(tested[n])]
    lines += [settle_macro('OSC_EDGE_UNTESTED_WRITES', f) for f in sorted(untested)]
    lines += ['#undef %s' % m for m in macros]
    return '\n'.join(lines) + '\n'


def generated_edge_pass(reached, stands=None):
    stands = stands or {}
    lines = ['// The oscillator-edge pass: the functions of the evaluation pass that an edge of oscillator 0 or 1',
             '// reaches, in pass order. Generated by scripts/family_a_osc_edge.py --write from the pass\'s read',
             '// and write sets; the script fails while this list is stale. Included in schedule.cpp.',
             '// Entries of the rest group\'s modules stand under `if constexpr (!kRest)`, those of a member',
             '// with its own rest bit under its predicate, `if (<module>_runs<kRest>())`.']
    n = 0
    for uid, u in reached:
        t = unit_text(uid, u)
        if t is None or 'osc_leave_out' in t:
            continue
        t = '\n'.join(l.strip() for l in t.split('\n'))
        guard = ' && !osc_stands(std::integral_constant<int, %d>{})' % n if n in stands else ''
        lines += list_entry_lines(uid, u, t, 'osc_keep(%d)%s' % (n, guard), osc_edge_net_form)
        n += 1
    lines.append('constexpr int kOscEdgePassEntries = %d;' % n)
    return '\n'.join(lines) + '\n'


def list_entry_lines(uid, u, t, condition, form=osc_edge_form):
    """One entry of a generated list pass: the rest group's guard where its module is in the group,
    then the entry's statement under `condition` (as `form` gives it)."""
    lines = []
    module = unit_module(uid, u)
    if module in REST_OWN_BITS:
        lines.append('if (%s<kRest>())  // the rest group\'s, own bit' % REST_OWN_BITS[module])
    elif module in REST_MODULES:
        lines.append('if constexpr (!kRest)  // the rest group\'s')
    lines.append('if (%s) {  // %s' % (condition, u['label'].split('@')[0]))
    lines.append(form(t))
    lines.append('}')
    return lines


def generated_edge_writes_by_instance(reached, moves=()):
    """The written fields apart by instance: OSC_EDGE_WRITES for what the rest instance may write (its
    entries run whatever the group does: kept before the first pass), OSC_EDGE_WRITES_AWAKE for what
    only the rest group's entries write (the members' own-bit entries count with them): kept at the
    first pass that runs them, so an evaluation that rests to its end keeps the first set alone."""
    rest, awake = set(), set()
    for uid, u in reached:
        names = {w for w in u['writes'] if not po.bookkeeping(w) and not is_net(w)}
        (awake if unit_module(uid, u) in REST_MODULES else rest).update(names)
    # The rest set by member where the settle list compares a member of an array of structures (the
    # clock gating's register requests in the serial ports' part); the group's set whole, its runs
    # cut where they meet the rest set's.
    rest = {settle_key(w) for w in rest}
    awake = {w.split('.')[0] for w in awake} - rest
    text_ = writes_include('OSC_EDGE_WRITES', [
        '// The fields the oscillator-edge pass may write (besides the clock nets and the change test\'s',
        '// copies): OSC_EDGE_WRITES for what the rest instance\'s entries may write, OSC_EDGE_WRITES_AWAKE',
        '// for what only the rest group\'s entries write (own-bit members included). Generated by',
        '// scripts/family_a_osc_edge.py --write; included in schedule_osc.cpp. OSC_EDGE_WRITES_EACH(array,',
        '// member): that member of every element. OSC_GROUP_INPUT_MOVES(group, member): a compared signal',
        '// (a member of OscGroupInputs) that a step of the full pass may write between group 396\'s check',
        '// and that group\'s. All are undefined at the end.'], rest, awake, list(moves))
    return text_


def writes_include(prefix, comment, rest, awake, moves=None):
    """A written-fields include: PREFIX(field) and PREFIX_EACH(array, member) for the rest instance's
    set, PREFIX_AWAKE(field) for the group's, each macro defined empty where the includer did not;
    with `moves`, the OSC_GROUP_INPUT_MOVES lines after them."""
    lines = list(comment)
    macros = (prefix, prefix + '_EACH', prefix + '_AWAKE') + (('OSC_GROUP_INPUT_MOVES',) if moves is not None else ())
    for m in macros:
        lines += ['#ifndef %s' % m, '#define %s(%s)' % (m, 'a, x' if m.endswith('_EACH') or m == 'OSC_GROUP_INPUT_MOVES' else 'x'), '#endif']
    lines += settle_entries(prefix, rest)
    lines += ['%s_AWAKE(%s)' % (prefix, n) for n in sorted(awake)]
    lines += moves or []
    lines += ['#undef %s' % m for m in macros]
    return '\n'.join(lines) + '\n'


# The main-clock edge's first pass: the oscillator-edge list and, after the main clock's writer, the
# steps its move reaches.
MAIN_NET = 0


def main_edge_reach(steps, units, tables, osc, compared, reached):
    """The units of a main-clock edge's first pass, in pass order: those of the oscillator-edge list
    and, after the main clock's writer (net 0, one writer), every step that reads its value or what a
    step so reached wrote before it, closed in pass order. The main clock is tested through its
    sampled copy, so in the pass that moves it no edge test sees the move: a clocked or mixed step's
    read of it is an edge test and counts for nothing. Cut, as for the oscillator-edge list, at the
    nets outside the oscillator's and at the compared signals, except the main clock and the ports'
    pin nets (the sense clocks), which the reach follows. Returns (units, fields and nets the reach
    adds, cut nets and signals it may write, the nets it follows)."""
    writers = [i for i, s in enumerate(steps) if any(po.conflict(w, 'net:%d' % MAIN_NET) for w in s['writes']
                                                       if not po.bookkeeping(w))]
    base, _named = net_positions()
    first_pin, end_pin = base['clk_ports_pin'], base['clk_port_mux']
    followed = {MAIN_NET} | set(range(first_pin, end_pin))

    def cut(f):
        return (f.startswith('net:') and int(f[4:]) not in osc and int(f[4:]) not in followed) or \
            po.unranged(f) in compared
    may = {'net:%d' % MAIN_NET}
    hit_units, cut_written = set(), set()
    for i in range(writers[-1] + 1, len(steps)):
        s = steps[i]
        uid = step_unit(s)
        if uid[1:2] == ('end_pass_copies',) or uid == ('top', 'pass/end_pass_copies'):
            continue
        reads = {r for r in s['reads'] if not po.bookkeeping(r)}
        for name, fields in tables.items():
            if '/' + name + '@' in s['label'] or s['label'].endswith('/' + name) or '/' + name + '/' in s['label']:
                reads |= fields
        if s['kind'] != 'comb':
            reads.discard('net:%d' % MAIN_NET)
        if not any(po.conflict(r, m) for r in reads for m in may):
            continue
        hit_units.add(uid)
        take_writes(s['writes'], may, cut, cut_written)
    listed = {uid for uid, _u in reached}
    out = [(uid, u) for uid, u in units if uid in listed or uid in hit_units]
    return out, may, cut_written, followed, writers

def main_edge_holes(main, reached, writers):
    """MAIN lines: the main clock has one writer in the pass; no entry the reach adds stands after a
    group's leave-out check (the list calls it whole, the group would be run apart from its check)."""
    holes = []
    if len(writers) != 1:
        holes.append('the main clock (net %d) has %d writers in the pass' % (MAIN_NET, len(writers)))
    listed = {uid for uid, _u in reached}
    grouped = groups()
    for uid, u in main:
        if uid in listed:
            continue
        t = unit_text(uid, u) or ''
        block = u['label'].split('/')[1].split('@')[0] if '/' in u['label'] else ''
        site = uid[2] if len(uid) > 2 else None
        if 'osc_leave_out' in t or (block in grouped and site is not None and site > grouped[block] and
                                    uid[0] != 'call'):
            holes.append('%s: a group\'s statement reached from the main clock' % u['label'])
    return holes


# Statements the second reach takes from a block that read a local of the block, and the form the
# list calls: ports B, C and E's sense clocks test the block's word test of the three first
# (`bce_due`, true wherever one of the three ports' own tests is), so each port's own test alone
# gives the same calls.
MAIN_LOCAL_FORMS = {'bce_due && ': ''}


def listed_entries(units):
    """The units a generated list calls, by uid: their number in the list."""
    out, n = {}, 0
    for uid, u in units:
        t = unit_text(uid, u)
        if t is None or 'osc_leave_out' in t:
            continue
        out[uid] = n
        n += 1
    return out


def generated_main_pass(main, reached=(), stands=None, writer=None):
    """The main-clock edge's list; an entry of the oscillator-edge list before the main clock's writer
    (`writer`, its unit) takes that list's stand test for the evaluation's first pass, by its number
    there (`main_stands(<n>)`): before the writer the two lists are the same, entry for entry, and
    read the same store."""
    stands = stands or {}
    osc_numbers = listed_entries(reached)
    lines = ['// The first pass of an evaluation on a main-clock edge: the oscillator-edge list and, after the',
             '// main clock\'s writer, what its move reaches in pass order, in pass order. Generated by',
             '// scripts/family_a_osc_edge.py --write from the pass\'s read and write sets; the script fails',
             '// while this list is stale. Included in schedule.cpp. Entries of the rest group\'s modules stand',
             '// under `if constexpr (!kRest)`, those of a member with its own rest bit under its predicate.',
             '// An entry of the oscillator-edge list before the writer takes that list\'s stand test for an',
             '// evaluation\'s first pass (`main_stands`, by its number in that list).']
    n = 0
    before_writer = writer is not None
    for uid, u in main:
        t = unit_text(uid, u)
        if t is None or 'osc_leave_out' in t:
            continue
        if uid == writer:
            before_writer = False
        if before_writer and osc_numbers.get(uid) != n:
            raise SystemExit('main-clock edge list: entry %d (%s) is not the oscillator-edge list\'s entry %d '
                             'before the main clock\'s writer' % (n, u['label'], n))
        t = '\n'.join(l.strip() for l in t.split('\n'))
        for local, form in MAIN_LOCAL_FORMS.items():
            t = t.replace(local, form)
        # After the writer an entry may read what the main clock's move changed, which the test does
        # not cover: the entries there run plain.
        guard = ' && !main_stands(std::integral_constant<int, %d>{})' % osc_numbers[uid] \
            if before_writer and osc_numbers[uid] in stands else ''
        lines += list_entry_lines(uid, u, t, 'main_keep(%d)%s' % (n, guard),
                                  lambda t: osc_edge_form(t, 'true' if before_writer else None))
        n += 1
    lines.append('constexpr int kMainEdgePassEntries = %d;' % n)
    return '\n'.join(lines) + '\n'


def generated_main_writes(main):
    """What the main-clock edge's first pass may write (besides the clock nets): MAIN_EDGE_WRITES(field),
    MAIN_EDGE_WRITES_EACH(array, member); MAIN_EDGE_WRITES_AWAKE(field) for what only the rest group's
    entries write (kept only where they run). The evaluation keeps the pieces of them that the
    oscillator-edge list's rest instance does not keep already."""
    names, awake = set(), set()
    for uid, u in main:
        keys = {settle_key(w) for w in u['writes'] if not po.bookkeeping(w) and not is_net(w)}
        (awake if unit_module(uid, u) in REST_MODULES else names).update(keys)
    awake = {w.split('.')[0] for w in awake} - names
    return writes_include('MAIN_EDGE_WRITES', [
        '// The fields the first pass of a main-clock edge may write (besides the clock nets):',
        '// MAIN_EDGE_WRITES(field), MAIN_EDGE_WRITES_EACH(array, member) for that member of every element,',
        '// MAIN_EDGE_WRITES_AWAKE(field) for what only the rest group\'s entries write. Generated by',
        '// scripts/family_a_osc_edge.py --write; included in schedule_osc.cpp. All are undefined at the end.'],
        names, awake)


# The falling main-clock edge's second pass: what a full pass of the rest instance (every member with
# a rest bit of its own at rest) can find changed after the first pass ran the main-clock edge's list.
FALL_NET = re.compile(r'(clk_net_prev2?)(?:\.\[(\d+):(\d+)\])?$')


def sampled_nets():
    """The nets tested through a sampled copy (kSampledSlot in clock_gating/nets.h): such a test in a
    pass compares the nets' two copies, so it sees the moves of the pass before."""
    t = re.search(r'kSampledSlot\[kClockNetCount\] = \{([^}]*)\}', text('family_a/clock_gating/nets.h'))
    return {n for n, v in enumerate(int(x) for x in t.group(1).split(',') if x.strip()) if v >= 0}


def field_nets(f):
    """The nets a field of the sets names: a net, a net group, every net, or bytes of the nets' copies."""
    if f.startswith(('net:', 'netgrp:', 'NETS')):
        return {n for n in range(po.NET_COUNT) if po.conflict(f, 'net:%d' % n)}
    m = FALL_NET.match(f)
    if m:
        if m.group(2) is None:
            return set(range(po.NET_COUNT))
        return set(range(int(m.group(2)) // 8, (int(m.group(3)) + 7) // 8))
    return set()


def fall_second_reach(steps, units, tables, main, osc, compared, followed, forms=None):
    """The steps of the falling main-clock edge's second pass that can do anything, in pass order, for
    the rest instance with every member of its own bit at rest (the rest group's modules left out).
    The first pass ran the main-clock edge's list and its test found nothing outside it moved; so
    since each step's last run only what the list's entries write may have changed (a step of the
    list ran in it, one left out ran on the same inputs in the last settled pass), less the nets
    outside the oscillator's and the followed ones and the compared signals, which that test found
    standing. Seeds:
    - a step that reads outside its edge tests something a step of the list writes later in the pass
      (it read the value before that step in the first pass, or in the settled pass);
    - a step that may see an edge of a net the list writes: a read of the nets' older copy, or of
      the newer one for a net tested through its sampled copy (such a test shows the moves of the
      pass before). The main clock falls on this edge, and no step tests its fall (kFallingTested):
      a step whose function tests rising edges alone does not count it (tests_falling_edges), and
      neither does a clocked step's edge test of a net tested on its present value (it shows only
      what this pass moves, which the closure follows).
    Then the closure in pass order: a step that reads (edge tests included) what a reached step wrote
    before it. Nothing is cut: every net and field is followed, so the list needs no test after it.
    Returns (the units in pass order, the seeds by step index). With `forms` (a dict), the sizes of
    narrower forms are put there, measured and not generated (fall_reach_forms)."""
    main_ids = {uid for uid, _u in main}
    sampled = sampled_nets()
    falls_of = {}

    def falls(s):
        f = full_pass_function(s['label'])
        if f not in falls_of:
            falls_of[f] = tests_falling_edges(f)
        return falls_of[f]
    umap = dict(units)

    def resting(s):
        uid = step_unit(s)
        u = umap.get(uid) or {'label': s['label'], 'callee': s.get('callee'), 'top_site': s.get('top_site')}
        return unit_module(uid, u) in REST_MODULES or rest_instance_guard(s) is not None

    skipped_of = {}

    def skipped(s):
        if id(s) not in skipped_of:
            uid = step_unit(s)
            skipped_of[id(s)] = uid[1:2] == ('end_pass_copies',) or uid == ('top', 'pass/end_pass_copies') or resting(s)
        return skipped_of[id(s)]

    def reads_of(s):
        # A clocked step reads its edge test alone unless the test fires.
        reads = set(s['reads'])
        for name, fields in tables.items():
            if '/' + name + '@' in s['label'] or s['label'].endswith('/' + name) or '/' + name + '/' in s['label']:
                reads |= fields
        return reads

    first = {}  # what the list's steps write -> the last step index writing it
    for i, s in enumerate(steps):
        if step_unit(s) not in main_ids:
            continue
        for w in s['writes']:
            if po.bookkeeping(w):
                continue
            for x in (['net:%d' % n for n in field_nets(w) if n in osc or n in followed] if is_net(w) else
                      [w] if po.unranged(w) not in compared else []):
                first[x] = max(first.get(x, -1), i)
    moved_nets = {int(x[4:]) for x in first if x.startswith('net:')}
    all_fields = [(w, at) for w, at in first.items() if not w.startswith('net:')]
    seeds = fall_seeds_of(steps, skipped, reads_of, falls, moved_nets, first, all_fields, sampled)
    hit_units = fall_closure(steps, seeds, skipped, reads_of)
    if forms is not None:
        fall_reach_forms(forms, steps, skipped, reads_of, falls, moved_nets, first, sampled, osc, seeds)
    return [(uid, u) for uid, u in units if uid in hit_units], seeds


def fall_seeds_of(steps, skipped, reads_of, falls, moved_nets, first, fields, sampled):
    """The falling edge's seeds (fall_second_reach) by step index: why each step may find something
    changed since its last run, counting the fields of `fields` (with the last step writing each)."""
    seeds = {}
    for i, s in enumerate(steps):
        if skipped(s):
            continue
        why = None
        for r in sorted(reads_of(s)):
            m = FALL_NET.match(r)
            if m:
                older = m.group(1) == 'clk_net_prev2'
                hit = [n for n in field_nets(r) & moved_nets if (older or n in sampled) and not (n == MAIN_NET and not falls(s))]
                if hit:
                    why = ('edge', hit[0])
                    break
                continue
            if po.bookkeeping(r):
                continue
            if is_net(r):
                ns = field_nets(r) & moved_nets
                if s['kind'] != 'comb':
                    hit = [n for n in ns if n in sampled and not (n == MAIN_NET and not falls(s))]
                    if hit:
                        why = ('edge', hit[0])
                        break
                if s['kind'] != 'clocked':
                    hit = [n for n in ns if first['net:%d' % n] > i]
                    if hit:
                        why = ('later', 'net:%d' % hit[0])
                        break
                continue
            hit = [w for w, at in fields if at > i and po.conflict(r, w)]
            if hit:
                why = ('later', hit[0])
                break
        if why:
            seeds[i] = why
    return seeds


def fall_closure(steps, seeds, skipped, reads_of, whole=True, left_reads=None):
    """The closure of the falling edge's seeds in pass order: a step reading (edge tests included)
    what a reached step wrote before it. A unit the list calls runs whole: with `whole`, every step
    of a reached unit runs, and the closure runs again from those until no unit joins (without, the
    closure by single steps: measured only, a step's locals set by an earlier one are not in the
    sets). `left_reads(i, reads)`: the reads of step i that count. Returns the units reached."""
    by_unit = {}
    for i, s in enumerate(steps):
        by_unit.setdefault(step_unit(s), []).append(i)
    reads = [set() if skipped(s) else {r for r in reads_of(s) if not po.bookkeeping(r)} for s in steps]
    if left_reads is not None:
        reads = [left_reads(i, r) for i, r in enumerate(reads)]
    start, hit_units = set(seeds), set()
    while True:
        reach, may = set(start), set()
        for i, s in enumerate(steps):
            if skipped(s):
                continue
            if i not in reach:
                if not any(po.conflict(r, m) for r in reads[i] for m in may):
                    continue
                reach.add(i)
            for w in s['writes']:
                if po.bookkeeping(w):
                    continue
                may.update(['net:%d' % n for n in field_nets(w)] if is_net(w) else [w])
        now = {step_unit(steps[i]) for i in reach}
        if now == hit_units or not whole:
            return now
        hit_units = now
        start |= {i for uid in now for i in by_unit[uid] if not skipped(steps[i])}


def fall_reach_forms(out, steps, skipped, reads_of, falls, moved_nets, first, sampled, osc, seeds):
    """Narrower forms of the falling edge's list, measured (--fall-pass prints them), not generated:
    - seeds by the nets alone: as if the runtime had found every field the first pass's list may
      write as it stood before that pass (a compare against the kept pieces), so that only the nets'
      moves seed;
    - the closure by single steps (unsound: a statement's locals come from the statements before it
      in its function, which the sets do not show; the whole unit runs);
    - a clocked step whose function tests rising edges alone not counting its reads of the nets
      outside the oscillator's (sound only with a test after the pass that no such net rose, and a
      put-back of what the list wrote where one did)."""
    def rise_only_cut(i, reads):
        s = steps[i]
        if s['kind'] != 'clocked' or falls(s):
            return reads
        return {r for r in reads if not (is_net(r) or FALL_NET.match(r)) or field_nets(r) & set(osc)}
    net_seeds = fall_seeds_of(steps, skipped, reads_of, falls, moved_nets, first, [], sampled)
    out['nets alone'] = len(fall_closure(steps, net_seeds, skipped, reads_of))
    out['nets alone by single steps'] = len(fall_closure(steps, net_seeds, skipped, reads_of, whole=False))
    out['by single steps'] = len(fall_closure(steps, seeds, skipped, reads_of, whole=False))
    out['rising-edge tests cut'] = len(fall_closure(steps, seeds, skipped, reads_of, left_reads=rise_only_cut))
    out['nets alone, rising-edge tests cut'] = len(fall_closure(steps, net_seeds, skipped, reads_of,
                                                                left_reads=rise_only_cut))
    out['seeds by the nets alone'] = len(net_seeds)


def fall_pass_holes(fall):
    """FALL lines: a unit of the list that no generated entry can call."""
    holes = []
    for uid, u in fall:
        if u['label'].split('@')[0] == 'pass/port_mux_route_edges':
            continue
        try:
            t = unit_text(uid, u)
        except (TypeError, ValueError):
            t = None
        if t is None:
            holes.append('%s: no statement to call' % u['label'])
    return holes


def generated_fall_pass(fall, units):
    """The falling main-clock edge's second pass: the reached units in pass order. Before the first
    statement of a group (after its block's leave-out check) the group's check is called, which in a
    pass without the leave-out only records the group's inputs where the pass records them."""
    grouped = groups()
    listed = {uid for uid, _u in fall}
    lines = ['// The second pass of an evaluation on a falling main-clock edge, for the rest instance with every',
             '// member of its own rest bit at rest: the steps that can find something changed since the first',
             '// pass (the main-clock edge\'s list) and what they reach, in pass order. Generated by',
             '// scripts/family_a_osc_edge.py --write from the pass\'s read and write sets; the script fails',
             '// while this list is stale. Included in schedule.cpp. A group\'s leave-out check stands where the',
             '// pass would call it (it records the group\'s inputs).']
    n = 0
    checked = set()
    for uid, u in units:
        block = u['label'].split('/')[1].split('@')[0] if '/' in u['label'] else ''
        site = uid[2] if len(uid) > 2 else None
        if block in grouped and block not in checked and site is not None and site > grouped[block]:
            checked.add(block)
            lines.append('(void)osc_leave_out(kOscGroup%s);  // the group\'s check' % block.split('__')[-1])
        if u['label'].split('@')[0] == 'pass/port_mux_route_edges':
            # The multiplexer's routes read the edges it forms once a pass (outside the store).
            lines.append('port_mux_route_edges();  // the routes\' edges of this pass')
            continue
        if uid not in listed:
            continue
        try:
            t = unit_text(uid, u)
        except (TypeError, ValueError):
            t = None  # a FALL line
        if t is None or 'osc_leave_out' in t:
            continue
        t = '\n'.join(l.strip() for l in t.split('\n'))
        for local, form in MAIN_LOCAL_FORMS.items():
            t = t.replace(local, form)
        lines.append('if (fall_keep(%d)) {  // %s' % (n, u['label'].split('@')[0]))
        lines.append(t)
        lines.append('}')
        n += 1
    missing = sorted(set(grouped) - checked)
    if missing:
        raise SystemExit('falling-edge list: no statement after the leave-out check of %s' % ', '.join(missing))
    lines.append('constexpr int kFallPassEntries = %d;' % n)
    return '\n'.join(lines) + '\n'


def is_net(f):
    return f.startswith(('net:', 'netgrp:', 'NETS'))


# Functions of the list that do nothing in a pass in which none of the nets they test shows an edge
# (every statement stands under their edge tests; the dump calls them mixed because the tests sit
# inside): their reads need not stand for the next pass to confirm. Read from their sources.
EDGE_ONLY = ('clkctrl_prescaler', 'clkctrl_presc_select', 'clkctrl_source_switch', 'clkctrl_div2_toggle', 'clkctrl_osc_chains',
             'clkctrl_osc_div_chains', 'clkctrl_osc_startup_chains', 'reset_source_syncs_main',
             'reset_source_syncs_bundle', 'clkctrl_ripple_a_flops', 'clkctrl_ripple_b_flops',
             'clkctrl_ripple_c_flops', 'clkctrl_osc_derived', 'dbg_phase_status_syncs', 'dbg_phase_captures',
             # The ports' pin stages and edge catchers and the rows that call them (ports/pass.cpp): every
             # store under a rise test of their clocks or clears, the flop count they advance only where
             # such a store changed a flop.
             'port_input_stages', 'port_edge_catchers', 'porta_level_pin_stages', 'porta_async_pin_stages',
             'pass_pins_nvm_dbg', 'pass_pins')


def loop_nets(label, group):
    """The nets of `group` that the statement of a step (`.../function@line`) indexes with a loop
    variable, `group[net::first + k]` under `for (unsigned k = a; k < b; ++k)` (or `<=`, `+ k - 1`),
    as net positions; None where the statement says anything else (the whole group stands)."""
    m = re.search(r'/(\w+)@(\d+)$', label)
    got = step_statement(label) if m and m.group(1) != 'if' else None
    if not got:
        return None
    rel, st = got
    src = text(rel)
    base, named = net_positions()
    if group not in base:
        return None
    loop = re.match(r'for \(unsigned (\w+) = (\w+); \1 (<=?) (\w+); \+\+\1\)', st)
    uses = re.findall(r'\b' + group + r'\[([^\]]*)\]', st)
    if not loop or not uses:
        return None
    def value(v):
        if v.isdigit():
            return int(v)
        c = re.search(r'\b' + v + r' = (\d+)\b', src)
        return int(c.group(1)) if c else None
    lo, hi = value(loop.group(2)), value(loop.group(4))
    if lo is None or hi is None:
        return None
    ks = range(lo, hi + 1 if loop.group(3) == '<=' else hi)
    out = set()
    for u in uses:
        e = re.fullmatch(r'net::(\w+)(?: \+ ' + loop.group(1) + r'(?: - (\d+))?)?', u.strip())
        if not e or e.group(1) not in named:
            return None
        first = base[group] + named[e.group(1)]
        if loop.group(1) in u:
            out |= {first + k - int(e.group(2) or 0) for k in ks}
        else:
            out.add(first)
    return out


def precise_nets(label, fields):
    """`fields` with each net group a statement indexes by a loop (loop_nets) replaced by its nets."""
    out = set()
    for f in fields:
        nets = loop_nets(label, f[len('netgrp:'):]) if f.startswith('netgrp:') else None
        out |= {'net:%d' % n for n in nets} if nets is not None else {f}
    return out


def step_sets(s, tables):
    """A step's reads and writes (nets by element where the label says which, the tables' fields where
    it calls a table function) and whether it reads its inputs only in edge tests."""
    reads, writes = precise_nets(s['label'], s['reads']), precise_nets(s['label'], s['writes'])
    for name, fields in tables.items():
        if '/' + name + '@' in s['label'] or s['label'].endswith('/' + name) or '/' + name + '/' in s['label']:
            reads |= fields
            writes |= fields - {'NETS'}
    edge_only = s['kind'] == 'clocked' or any(
        '/' + n + '@' in s['label'] or s['label'].endswith('/' + n) or '/' + n + '/' in s['label'] for n in EDGE_ONLY)
    return reads, writes, edge_only


def settle_list(steps, tables, osc, reached, rest):
    """What a pass of the list must leave standing for the next pass to change nothing: the fields
    (and oscillator nets) that a step of the list reads outside its edge tests where it or a later
    step of the list writes them. When a pass changed none of them, every function of the next pass
    reads what it read in this one and sees no edge (a net it tests it sees as the end of this pass
    left it, unless a writer before it and another after it both write it, which the sets cannot
    tell apart from element-wise writes: the checking mode covers those, as for the list itself),
    so it writes what this pass left (schedule_osc.cpp). With `rest`, the list's rest instance (the
    rest group's entries left out). Also returns the fields whose last writer in a pass could be a
    clocked step after another writer (the next pass, without the edge, would end with the other
    writer's value): the rule does not hold while there are any."""
    # rest == 'own': the rest instance with the members that have their own bit running.
    left_out = (set(REST_MODULES) - (set(REST_OWN_BITS) if rest == 'own' else set())) if rest else set()
    order = {uid: k for k, (uid, u) in enumerate(reached) if unit_module(uid, u) not in left_out}
    rows = []  # the steps of the list in pass order: (entry, reads outside edge tests, writes, kind)
    for s in steps:
        uid = step_unit(s)
        if uid not in order:
            continue
        reads, writes, edge_only = step_sets(s, tables)
        if s['kind'] == 'clocked':
            nets = [r for r in s['reads'] if is_net(r)]
            if nets and all(r.startswith('net:') and int(r[4:]) not in osc for r in nets):
                continue  # cannot run on an oscillator edge
        kind = 'edge' if edge_only else ('mixed' if s['kind'] == 'mixed' else 'comb')
        rows.append((order[uid], set() if edge_only else reads, writes, kind))
    def expand(f):
        if f.startswith(('netgrp:', 'NETS')):
            return ['net:%d' % n for n in sorted(osc) if po.conflict(f, 'net:%d' % n)]
        return [f]
    written = {}  # field or oscillator net -> [(row, kind)], rows in pass order
    for row, (_at, _r, ws, kind) in enumerate(rows):
        for w in ws:
            if po.bookkeeping(w):
                continue
            for x in expand(w):
                if x.startswith('net:') and int(x[4:]) not in osc:
                    continue  # a changed net outside the oscillator's ends the pass anyway
                written.setdefault(x if x.startswith('net:') else settle_key(x), []).append((row, kind))
    fields, nets = set(), set()
    for row, (_at, rs, _w, _c) in enumerate(rows):
        for r in rs:
            if po.bookkeeping(r):
                continue
            for x, ws in written.items():
                if any(j >= row for j, _k in ws) and po.conflict(r, x):
                    (nets if x.startswith('net:') else fields).add(x if x.startswith('net:') else settle_overlap(x, settle_key(r)))
    # (a member's writers and its whole array's count together)
    meeting = {x: [w for k in ([x] if x.startswith('net:') else settle_keys_meeting(x, written)) for w in written[k]]
               for x in written}
    last_clocked = sorted(x for x, ws in meeting.items()
                          if any(k2 != 'comb' and any(r1 < r2 and k1 != 'edge' for r1, k1 in ws)
                                 for r2, k2 in ws))
    return fields, {int(n[4:]) for n in nets}, last_clocked


# ---- The full-pass settle rule, refined where the sources prove a read or a write narrower than the
# sets (each refinement below is checked against the sources; where the check does not hold, the
# whole field or net group stands, as before).

@functools.lru_cache(maxsize=None)
def step_statement(label):
    """(source, statement text) of a step `.../function@line` (`pass/if@line`: eval_pass's own); None
    where the label names no statement."""
    m = re.search(r'/(\w+)@(\d+)$', label)
    if not m:
        return None
    rel = definition_file('eval_pass' if m.group(1) == 'if' else m.group(1))
    if not rel:
        return None
    src = text(rel)
    line = int(m.group(2))
    at = sum(len(l) + 1 for l in src.split('\n')[:line - 1])
    at += len(src[at:]) - len(src[at:].lstrip())
    try:
        return rel, statement_at(src, at)
    except ValueError:
        return None


@functools.lru_cache(maxsize=None)
def member_body(name):
    """The bodies of Vsim_top::name (and of a free function of that name in the same sources)."""
    rel = definition_file(name)
    if not rel:
        return []
    src = text(rel)
    out = []
    for m in re.finditer(r'^[A-Za-z][^;{}()]*?\b(?:Vsim_top::)?' + name + r'\(([^;{}]|\n)*?\)\s*(?:const\s*)?\{', src, re.M):
        out.append(src[m.end() - 1:braced(src, m.end() - 1)])
    return tuple(out)


def called_bodies(stmt, depth=2):
    """The statement and the bodies of the functions it calls, to `depth` levels."""
    out, todo, seen = [stmt], [stmt], set()
    for _ in range(depth):
        nxt = []
        for body in todo:
            for name in set(re.findall(r'\b(\w+)(?:<[^<>()]*>)?\(', body)) - seen:
                seen.add(name)
                for b in member_body(name):
                    out.append(b)
                    nxt.append(b)
        todo = nxt
    return out


def is_leave_out_check(label):
    """A block's `if (osc_leave_out(...)) return;`. With the group leave-out off (every pass of a full
    evaluation once a net outside the oscillator's moved) it reads nothing of the store that a pass
    writes (it records the groups' inputs outside the store): its reads do not count."""
    st = step_statement(label)
    return st is not None and re.fullmatch(r'if \(osc_leave_out\(\w+\)\) return;', st[1]) is not None


# Change keys: a key field that only its own functions read, only to compare it with what they would
# store in it (and then return), and store. A run and a skip on the same inputs write the same (the
# key's contract), and the key they store is a function of those inputs: so a moved key cannot make
# the next pass differ. key -> (its functions, the forms in which the sources may name it).
CHANGE_KEYS = {
    'clkgate_fanout_key': (('clock_fanout', 'clock_fanout_on_osc_edge'),
                           (r'const uint64_t moved = key \^ clkgate_fanout_key;',
                            r'clkgate_fanout_key = key;',
                            r'edge = \(edge & ~kFanoutOscBits\) \| \(clkgate_fanout_key & kFanoutOscBits\);',
                            r'if \(m_activity\.on && \(clkgate_fanout_key & kFanoutEdgeBits\) == edge\) return;',
                            r'if \(m_activity\.on && \(clkgate_fanout_key & kFanoutGatedBits\) == gated\) return;')),
    'clkgate_gates_key': (('clkgate_main_clock_gates',),
                          (r'if \(m && m_activity\.on && clkgate_gates_key == high_key\) return;',
                           r'clkgate_gates_key = high_key;')),
    'clkctrl_divider_key': (('clkctrl_aux_divider', 'clkctrl_aux_divider_on_osc_edge'),
                            (r'clkgate_due\(clkctrl_divider_key, clkctrl_divider_inputs\(\)\)',
                             r'edge = clkctrl_divider_key & kDividerEdgeBits;',
                             r'if \(m_activity\.on && \(clkctrl_divider_key & kDividerEdgeBits\) == edge\) return;',
                             r'if \(m_activity\.on && \(clkctrl_divider_key >> kKeySource & 1u\) == '
                             r'clkctrl_divider_source\(\)\) return;')),
    'clkctrl_osc_req_key': (('clkctrl_osc_requests',),
                            (r'clkgate_due\(clkctrl_osc_req_key, clkctrl_osc_requests_inputs\(\)\)',)),
    'ports_sense_clk': (('ports_sense_clocks', 'ports_sense_select', 'portd_pin_clocks', 'portd_pin_clocks_run',
                         'sense_clocks_due', 'sense_clocks_due_bce'),
                        (r'if \((VL_LIKELY\()?clk == ports_sense_clk\[(p|kPortD)\]( && [^)]*\))?\)?\) return;',
                         r'if \(VL_LIKELY\(\(clk_main & 1u\) == ports_sense_clk\[kPortIndexD\] && '
                         r'!\(ports_cfg_dirty >> kPortIndexD & 1u\)\)\) return;',
                         r'ports_sense_clk\[(p|kPortD)\] = clk;',
                         r'm\.ports_sense_clk\[P\] = Vsim_top::kSenseShut;',
                         r'\(\(clk_main & 1u\) \^ ports_sense_clk\[p\]\) == 1u;',
                         r'std::memcpy\(&w, &m\.ports_sense_clk\[1\], sizeof w\);')),
    # The crossbar's packed master words: read only to tell whether a master's word changed since
    # they were packed (its per-slave copies, a function of that word alone, are packed with it).
    'dbusif_master_words': (('dbusif_crossbar', 'dbusif_pack_master'),
                            (r'if \(chip::get_field\(dbusif_master_words, kBits \* m, kBits\) != mw\[m\]\) \{',
                             r'chip::set_field\(dbusif_master_words, kBits \* m, kBits, word\);',
                             r'uint32_t dbusif_master_words\[5\];')),
    # The crossbar's inputs as its last run took them: read only by its compare-and-store.
    'dbusif_xbar_key': (('dbusif_crossbar',),
                        (r'if \(!wires_due\(dbusif_xbar_key, dbusif_crossbar_inputs\(\)\)\) return;',
                         r'uint64_t dbusif_xbar_key\[4\];',
                         r'std::memset\(dbusif_xbar_key, 0, sizeof dbusif_xbar_key\);')),
    'cpu_sio_key': (('cpu_sio_path',),
                    (r'if \(!wires_due\(cpu_sio_key, cpu_sio_inputs\(\)\)\) return;',
                     r'uint64_t cpu_sio_key\[2\];',
                     r'std::memset\(cpu_sio_key, 0, sizeof cpu_sio_key\);')),
    'cpu_result_key': (('cpu_result_wires',),
                       (r'if \(!wires_due\(cpu_result_key, cpu_result_inputs\(\)\)\) return;',
                        r'uint64_t cpu_result_key\[6\];',
                        r'std::memset\(cpu_result_key, 0, sizeof cpu_result_key\);')),
    'cpu_operand_r_key': (('cpu_operand_r_wires',),
                          (r'if \(!wires_due\(cpu_operand_r_key, cpu_operand_r_inputs\(\)\)\) return;',
                           r'uint64_t cpu_operand_r_key\[8\];',
                           r'std::memset\(cpu_operand_r_key, 0, sizeof cpu_operand_r_key\);')),
    'dbusif_resp_key': (('dbusif_responses',),
                        (r'if \(!wires_due\(dbusif_resp_key, dbusif_responses_inputs\(\)\)\) return;',
                         r'uint64_t dbusif_resp_key\[10\];',
                         r'std::memset\(dbusif_resp_key, 0, sizeof dbusif_resp_key\);')),
}
KEY_FORGET = r'(\w+ = )*clk(gate|ctrl)_\w+_key = 0;|uint\w+ (clk(gate|ctrl)_\w+_key|ports_sense_clk\[6\]);'


def family_a_source_lines():
    """(file name, line number, line) of every hand-written family A source (generated lists left
    out)."""
    for module in sorted(os.listdir(os.path.join(ROOT, 'family_a'))):
        d = os.path.join(ROOT, 'family_a', module)
        if not os.path.isdir(d):
            continue
        for f in sorted(os.listdir(d)):
            if not f.endswith(('.cpp', '.h', '.inc')) or f.startswith(('osc_edge_', 'full_pass_', 'main_edge_')):
                continue
            for n, line in enumerate(text(os.path.join('family_a', module, f)).split('\n'), 1):
                yield f, n, line


def change_key_holes():
    """Where the sources name a change key in another form than its list allows: KEY lines."""
    holes = []
    for f, n, line in family_a_source_lines():
        for key, (_fns, forms) in CHANGE_KEYS.items():
            if not re.search(r'\b' + key + r'\b', line):
                continue
            if not any(re.search(p, line) for p in forms + (KEY_FORGET,)):
                holes.append('%s:%d %s' % (f, n, line.strip()))
    return holes


def key_read_dropped(label, field):
    """A read of a change key by one of its own functions, or by a statement that calls one of them
    and does not name the key itself."""
    if field not in CHANGE_KEYS:
        return False
    fns = CHANGE_KEYS[field][0]
    if any('/' + fn + '@' in label or label.endswith('/' + fn) or '/' + fn + '/' in label for fn in fns):
        return True
    st = step_statement(label)
    return (st is not None and any(re.search(r'\b%s\(' % fn, st[1]) for fn in fns)
            and not re.search(r'\b' + field + r'\b', st[1]))


# Words whose bits have different writers: field -> {function: the bits it writes}. Each writer's
# statement is `field = static_cast<T>((field & KEEP) | REST)` with REST not naming the field and
# ~KEEP its bits (checked): it keeps the other bits as it finds them, so its read of the word does
# not count, and a reader of given bits conflicts only with the writers of those bits. A clocked
# writer whose function opens with its edge test (a step `.../function/if@line`) names the word
# only in such statements. Masks are 16 bits wide unless BIT_OWNER_WIDTH says otherwise.
BIT_OWNERS = {
    'clkctrl_clk_vec': {'clkgate_main_clock_gates': 0x0300, 'clkgate_side_outputs': 0x006E, 'clock_fanout': 0x0400},
    'sim_clk_out': {'clkgate_start_copies': 0x0001, 'clock_fanout': 0xFFFE},
    # The NVM read-word hold: the flop's word (bits 17:2, the bits above always 0), the fetch port's
    # wait (bits 1:0).
    'nvmctrl_rword_hold': {'dbusif_fetch_wait_hold': 0x00000003, 'nvmctrl_rword_hold_flop': 0xFFFFFFFC},
    # The CPU's program-flow events: the CPU-clock registers' bits (3, 4, 7-9), the call flag of the
    # operand wires (2), the flow network's jump, skip and return terms (0, 1, 5, 6).
    'cpu_flow_events': {'cpu_clock_regs': 0x0398, 'cpu_operand_d_wires': 0x0004, 'cpu_flow_line_wires': 0x0063},
    # The ALU and sequencing controls: the fetch/decode registers' decoded bits (reached through the
    # pass's own edge statement of block 409), the D operand wires' datapath bits (0, 1, 8).
    'cpu_alu_ctrl': {'cpu_fetch_decode_clock': 0xFFFFFEFC, 'cpu_operand_d_wires': 0x00000103},
    # The CPU's data-bus word: the request wires' read and write strobes (9:8), the address wires'
    # address (33:18), the bus-word wires' attributes and write data (7:0, 17:10).
    'bus_data_word': {'cpu_bus_request_wires': 0x300, 'cpu_data_address_wires': 0x3FFFC0000,
                      'cpu_bus_word_wires': 0x3FCFF},
    # The NVM controller's two port responses: the controller's registers' data (bits 17:2, through
    # the port data their edge step calls; the bits above always 0), the slave ports' wait (1:0).
    'dbusif_flash_port_resp': {'nvmctrl_registers': 0xFFFFFFFC, 'dbusif_port_waits': 0x00000003},
    'dbusif_nvm_port_resp': {'nvmctrl_registers': 0xFFFFFFFC, 'dbusif_port_waits': 0x00000003},
}
BIT_OWNER_WIDTH = {'nvmctrl_rword_hold': 32, 'cpu_alu_ctrl': 32, 'bus_data_word': 64, 'dbusif_flash_port_resp': 32,
                   'dbusif_nvm_port_resp': 32}


@functools.lru_cache(maxsize=None)
def pass_edge_owner(label):
    """The member function a statement of the pass itself (`pass/if@line`) guards by its edge tests
    alone: `if (<edge tests>) { log_block(N); _sequent__TOP__N(symsp); }` where that block's body is
    one call of a member without arguments; None otherwise."""
    if not re.fullmatch(r'pass/if@\d+', label):
        return None
    st = step_statement(label)
    if st is None:
        return None
    m = re.fullmatch(r'if \((?:(?:rise|fall)<tn::\w+>\(\)(?: \| )?)+\) \{\s*log_block\((\d+)\);\s*'
                     r'_sequent__TOP__(\d+)\(symsp\);\s*\}', st[1])
    if not m or m.group(1) != m.group(2):
        return None
    bodies = member_body('_sequent__TOP__' + m.group(2))
    one = re.fullmatch(r'\{\s*(\w+)\(\);\s*\}', bodies[0]) if len(bodies) == 1 else None
    return one.group(1) if one else None


def bit_owner_of(label, owners):
    """The owner function a step's label names: `.../function@line`, or `.../function/if@line` for
    a clocked function's edge test and what it guards, or the function a pass statement's edge test
    guards alone (pass_edge_owner)."""
    fn = next((f for f in owners if '/' + f + '@' in label or re.search(r'/%s/if@\d+$' % f, label)), None)
    if fn is None and pass_edge_owner(label) in owners:
        fn = pass_edge_owner(label)
    return fn


def file_constants(src):
    out = {}
    for m in re.finditer(r'\b(k\w+) = (\d+)\b', src):
        out.setdefault(m.group(1), int(m.group(2)))
    return out


def mask_value(expr, consts, width=16):
    """The value of a mask expression of literals and the source's constants; None if it has others."""
    e = re.sub(r'\b0[xX]([0-9A-Fa-f]+)u?\b', lambda h: str(int(h.group(1), 16)), expr)
    e = re.sub(r'(\d+)u\b', r'\1', e)
    e = re.sub(r'static_cast<\w+>', '', e)
    e = re.sub(r'\buint\d+_t\{(\w+)\}', r'(\1)', e)
    names = set(re.findall(r'[A-Za-z_]\w*', e))
    if names - set(consts):
        return None
    for n in sorted(names, key=len, reverse=True):
        e = re.sub(r'\b%s\b' % n, str(consts[n]), e)
    try:
        return eval(e, {'__builtins__': {}}) & ((1 << width) - 1)
    except Exception:
        return None


def bit_owner_write(label, field):
    """The bits a writer statement of an owned word writes (~KEEP), or None where it is not of the
    checked form."""
    g = re.search(r'/(\w+)/if@\d+$', label)
    clocked = g.group(1) if g else pass_edge_owner(label)
    if clocked:
        # A clocked function: every statement of it that names the word is one checked write, and
        # they write the same bits.
        bodies = member_body(clocked)
        if len(bodies) != 1:
            return None
        # A clocked function that hands its edge to member functions without arguments: their
        # statements are its own.
        texts = [(bodies[0], definition_file(clocked))]
        for name in sorted(set(re.findall(r'\b(\w+)\(\);', bodies[0]))):
            inner = member_body(name)
            if len(inner) > 1:
                return None
            texts += [(b, definition_file(name)) for b in inner]
        stmts = [(st, rel) for body, rel in texts for st in re.findall(r'(?<![\w.>])%s = [^;]*;' % field, body)]
        named = sum(len(re.findall(r'\b%s\b' % field, body)) for body, _ in texts)
        if not stmts or named != 2 * len(stmts):
            return None
        bits = {owned_bits(rel, st, field) for st, rel in stmts}
        return bits.pop() if len(bits) == 1 else None
    st = step_statement(label)
    if st is None:
        return None
    return owned_bits(*st, field)


def owned_bits(rel, stmt, field):
    """The bits a statement of the checked form writes (~KEEP), or None."""
    src = text(rel)
    m = re.fullmatch(r'%s = static_cast<\w+>\(\s*\(%s & (.+?)\) \|\s*(.+)\);' % (field, field), stmt, re.S)
    if not m or re.search(r'\b' + field + r'\b', m.group(2)):
        return None
    keep = m.group(1)
    k = re.fullmatch(r'[A-Za-z_]\w*', keep)
    if k:  # a named mask defined in the function: `const uint16_t keep = static_cast<uint16_t>(~(...));`
        d = re.search(r'const uint\d+_t %s = (.+?);' % keep, src, re.S)
        if not d:
            return None
        keep = d.group(1)
    width = BIT_OWNER_WIDTH.get(field, 16)
    v = mask_value(keep, file_constants(src), width)
    return None if v is None else ~v & ((1 << width) - 1)


@functools.lru_cache(maxsize=None)
def response_accessors():
    """The response-word accessors of dbus/bus_word.h whose bodies hold their checked forms: name ->
    the bits of the word each returns (resp_data: the 16 bits from kRespDataLsb; resp_wait: bit
    kRespWait)."""
    src = text('family_a/dbus/bus_word.h')
    consts = file_constants(src)
    out = {}
    if re.search(r'inline uint16_t resp_data\(uint32_t r\) \{ return static_cast<uint16_t>\(r >> kRespDataLsb\); \}', src):
        out['resp_data'] = 0xFFFF << consts['kRespDataLsb']
    if re.search(r'inline bool resp_wait\(uint32_t r\) \{ return \(r >> kRespWait\) & 1u; \}', src):
        out['resp_wait'] = 1 << consts['kRespWait']
    return out


def bits_read(label, field):
    """The bits of an owned word a statement reads, in it and in the functions it calls (to four
    levels): from `bit(field, K)`, `b(field, K)`, `field >> K &` forms, `field & M` (M of literals and
    the file's constants, nothing binding tighter around it), `field & ~(1u << K | ...)` (every bit
    but K) and the response accessors (response_accessors); None (every bit) where it names the word
    in another form. Where neither the statement nor its callees name the word (a statement cut short
    of its else branch), the step's whole function is read."""
    st = step_statement(label)
    if st is None:
        return None
    bits = bits_read_in(st[0], st[1], field)
    if bits == 0:
        fn = re.search(r'/(\w+)@\d+$', label)
        bodies = member_body(fn.group(1)) if fn and fn.group(1) != 'if' else ()
        bits = bits_read_in(definition_file(fn.group(1)), bodies[0], field) if len(bodies) == 1 else None
    return bits if bits != 0 else None


def bits_read_in(rel, stmt, field):
    """bits_read over a statement or body: 0 where nothing names the word."""
    sources, todo, seen = [(stmt, rel)], [stmt], set()
    for _ in range(4):
        nxt = []
        for body in todo:
            for name in set(re.findall(r'\b(\w+)(?:<[^<>()]*>)?\(', body)) - seen:
                seen.add(name)
                for b in member_body(name):
                    sources.append((b, definition_file(name)))
                    nxt.append(b)
        todo = nxt
    width = BIT_OWNER_WIDTH.get(field, 16)
    bits = 0
    for body, where in sources:
        consts = file_constants(text(where))
        for m in re.finditer(r'\b' + field + r'\b', body):
            before, after = body[max(0, m.start() - 6):m.start()], body[m.end():m.end() + 80]
            one = re.match(r', (\w+)\)', after) if re.search(r'\bb(it)?\($', before) else None
            shifted = None if one else re.match(r' >> (\w+) & (\w+)\b', after)
            lead = body[max(0, m.start() - 12):m.start()]
            # A response-word accessor handed the word alone: the bits it returns.
            acc = re.search(r'\b(\w+)\($', lead)
            if acc and acc.group(1) in response_accessors() and after.startswith(')'):
                bits |= response_accessors()[acc.group(1)]
                continue
            # `field & M` with no operator binding tighter than `&` before the field or after M: the
            # bits of M.
            alone = re.search(r'(?:^|[(,?:{|&^]|(?<![=!<>])=|\breturn)\s*$', lead)
            masked = None if one or shifted or not alone else re.match(
                r' & (~?\([^()]*\)|~?\w+)(?=\s*(?:[;),}?]|\^|\|\|?|&&?(?!=)))', after)
            if masked:
                mv = mask_value(masked.group(1), consts, width)
                if mv is not None:
                    bits |= mv
                    continue
            but = re.match(r' & ~\(1u << (\w+) \|', after)
            v = mask_value((one or shifted or but).group(1), consts) if (one or shifted or but) else None
            if v is None:
                return None
            if shifted:  # `field >> K & M`: the bits of M from K on
                m_ = mask_value(shifted.group(2), consts)
                if m_ is None:
                    return None
                bits |= m_ << v
            else:
                bits |= (1 << v) if one else ((1 << width) - 1) & ~(1 << v)
    return bits


# The ports' sense clocks and catcher nets, one group of 91 nets: what a writer writes of it, by the
# layout (pin_layout.h) and the forms of its writes.
@functools.lru_cache(maxsize=None)
def pin_layout():
    src = text('family_a/ports/pin_layout.h')
    widths = [int(x) for x in re.search(r'kPortWidth\[kPorts\] = \{([\d, ]+)\}', src).group(1).split(',')]
    asyncs = int(re.search(r'kAsyncNets = (\d+);', src).group(1))
    has = [int(x) for x in re.findall(r'pin == (\d+)', re.search(r'constexpr bool has_async.*', src).group(0))]
    clk, anet, net = [], set(), 0
    for w in widths:
        port = []
        for n in range(w):
            port.append(net)
            net += 1
            if n in has:
                anet |= set(range(net, net + asyncs))
                net += asyncs
        clk.append(port)
    return clk, anet


# Every form in which the sources name the pins' net group: a port's sense clocks written by element
# or by a run of nets that lie together (`ports_sense_clocks` with `sense_clocks_follow_port` and
# `sense_clocks_follow`, `sense_clock_nets_of`, `portd_pin_clocks`), a pin's five catcher nets through a pointer to them (`clk_ports_pin +
# q.async_net`, indexed by the five offsets of pin_layout.h), and reads. A form outside this list
# leaves the whole group standing (pin_net_forms_hold).
PIN_NET_SENSE_WRITERS = ('ports_sense_clocks', 'ports_sense_select', 'sense_clocks_follow_port',
                         'sense_clocks_follow', 'sense_clock_nets_of', 'portd_pin_clocks', 'portd_pin_clocks_run')
PIN_NET_FORMS = (r'(m\.)?clk_ports_pin\[kLayout\.pin\[(first \+ [nN]|k)\]\.clk_net\] = ',
                 # a run of a port's sense clocks whose nets lie together, in one copy (sense_clock_nets_of)
                 r'__builtin_memcpy\(&m\.clk_ports_pin\[kLayout\.pin\[first \+ N\]\.clk_net\], ',
                 r'uint8_t\* nets = clk_ports_pin \+ q\.async_net;',
                 r'clk_ports_pin\[(q\.clk_net|req_clr|p\.async_net \+ pins::k\w+)\](?!\s*=[^=])',
                 r'net_base::clk_ports_pin\b', r'KELTO_A_NET_AT\(clk_ports_pin\)', r'uint8_t clk_ports_pin\[\d+\];',
                 r'^\s*clk_ports_pin = \d+,', r'//.*clk_ports_pin',
                 # reads: the edge tests' words of the pins' nets (ports/pin_edges.h)
                 r'load_nets\(m\.clk_ports_pin \+ \(at - net_base::clk_ports_pin\)\)',
                 r'offsetof\(ClockNetSignals, clk_ports_pin\) == net_base::clk_ports_pin')


@functools.lru_cache(maxsize=None)
def pin_net_forms_hold():
    """Whether every line of family A that names clk_ports_pin does so in a form of PIN_NET_FORMS."""
    for _f, _n, line in family_a_source_lines():
        uses = len(re.findall(r'\bclk_ports_pin\b', line))
        if uses and sum(len(re.findall(p, line)) for p in PIN_NET_FORMS) < uses:
            return False
    return True


def pin_nets_written(label):
    """The clk_ports_pin positions a writer statement writes, or None (the whole group): a port's
    sense clocks (`ports_sense_clocks(N)`, `portd_pin_clocks` with its run, whose writes are of that
    port's first bit on), or, where nothing it calls writes sense clocks, only catcher nets."""
    st = step_statement(label) or single_statement_step(label)
    if st is None or not pin_net_forms_hold():
        return None
    clk, anet = pin_layout()
    stmt = st[1]
    # Every port a statement names (a statement may sense more than one port's clocks).
    ports = {int(p) for p in re.findall(r'\bports_sense_clocks\((\w+)\);', stmt) if p.isdigit()}
    if re.search(r'\bports_sense_clocks\((?!\d\);)', stmt):
        return None  # a port the statement computes: the whole group
    m = bool(ports)
    if not ports and re.search(r'/portd_pin_clocks(_run)?[@/]', label):
        ports = {3}
    if ports:
        body = ''.join(member_body('ports_sense_clocks') + member_body('ports_sense_select') if m
                       else member_body('portd_pin_clocks_run'))
        first = re.search(r'const unsigned first = kLayout\.port_first_bit\[(p|kPortD)\];', body)
        return set().union(*(clk[p] for p in ports)) if first else None
    names = set()
    for body in called_bodies(stmt, 6):
        names |= set(re.findall(r'\b(\w+)\b', body))
    if names & set(PIN_NET_SENSE_WRITERS):
        return None
    return set(anet)


def single_statement_step(label):
    """(source, statement) of a step `.../function` whose function's body is one plain statement (a
    member's work out of line behind its test, `portd_pin_inputs_run`), which the step dump names
    without a line; None otherwise."""
    name = label.split('/')[-1]
    if '@' in name or not re.match(r'\w+$', name):
        return None
    bodies = member_body(name)
    if len(bodies) != 1:
        return None
    inner = bodies[0].strip()[1:-1].strip()
    if inner.count(';') != 1 or not inner.endswith(';') or '{' in inner:
        return None
    return definition_file(name), inner


def table_nets(label, group):
    """The nets of `group` a statement writes as `group[kTable[n]]`, kTable a constexpr list of
    `net::name` in the same function; None otherwise."""
    st = step_statement(label)
    if st is None:
        return None
    rel, stmt = st
    m = re.search(r'\b' + group + r'\[(k\w+)\[\w+\]\] =', stmt)
    if not m:
        return None
    t = re.search(r'constexpr uint8_t %s\[\d*\] = \{([^}]*)\};' % m.group(1), text(rel))
    base, named = net_positions()
    names = re.findall(r'net::(\w+)', t.group(1)) if t else []
    if not names or any(n not in named for n in names) or re.sub(r'net::\w+|[\s,]', '', t.group(1)):
        return None
    return {base[group] + named[n] for n in names}


def full_pass_writes(label, writes):
    """A step's writes with the refinements: clk_ports_pin and tables of named nets by element."""
    out = set()
    for w in writes:
        nets = None
        if w == 'netgrp:clk_ports_pin':
            pos = pin_nets_written(label)
            nets = None if pos is None else {po.GROUPS['clk_ports_pin'][0] + p for p in pos}
        elif w.startswith('netgrp:'):
            nets = table_nets(label, w[len('netgrp:'):])
        out |= {'net:%d' % n for n in nets} if nets is not None else {w}
    return out


def bit_owner_holes(steps, tables):
    """A writer of an owned word that is not one of its owners or not of the checked form, bits owned
    twice, or a mask other than listed: OWNER lines."""
    holes = []
    # The readers' forms are read from the functions the script finds (Vsim_top's members in the
    # .cpp and .h sources): a word named in an .inc file or as another object's member is a hole.
    for f, n, line in family_a_source_lines():
        for field in BIT_OWNERS:
            if re.search(r'(\.|->)' + field + r'\b', line) or (f.endswith('.inc') and re.search(r'\b' + field + r'\b', line)):
                holes.append('%s named at %s:%d where the readers\' forms are not read' % (field, f, n))
    for field, owners in BIT_OWNERS.items():
        seen = 0
        for mask in owners.values():
            if seen & mask:
                holes.append('%s: bits %#x owned twice' % (field, seen & mask))
            seen |= mask
        for s in steps:
            if field not in {w.split('.')[0] for w in step_sets(s, tables)[1]}:
                continue
            fn = bit_owner_of(s['label'], owners)
            bits = bit_owner_write(s['label'], field) if fn else None
            if fn is None or bits != owners[fn]:
                holes.append('%s written by %s (%s)' % (field, s['label'], 'bits %#x' % bits if bits is not None else 'not an owner\'s masked write'))
    return holes


# For the full pass: functions besides EDGE_ONLY whose every store write stands under their edge
# tests (an early return without an edge), read from their sources; and the memories a full pass
# need not copy: written only by such functions, they stand where those functions saw no edge.
FULL_EDGE_ONLY = ('nvmctrl_memory_port',)
BY_WRITERS = ('flash_words', 'sig_row')


def full_pass_function(label):
    """The function a step belongs to, whose nets it may test through a local variable: a statement
    of the pass itself (`pass/if@line`: eval_pass has no locals but its block log's lambda) stands
    alone."""
    parts = label.split('/')
    if len(parts) > 1 and parts[1].startswith('if@'):
        return '/'.join(parts[:2])
    return '/'.join(p.split('@')[0] for p in parts[:3])


def full_pass_sets(s, tables):
    """step_sets with the full-pass refinements: the leave-out checks read nothing, a change key's
    own reads do not count, an owned word's bits are fields of their own (`field#owner`), and the
    port pins' and named-net tables' writes are by element."""
    label = s['label']
    reads, writes, edge_only = step_sets(s, tables)
    writes = full_pass_writes(label, writes)
    if is_leave_out_check(label):
        reads = set()
    reads = {r for r in reads if not key_read_dropped(label, r.split('.')[0])}
    for field, owners in BIT_OWNERS.items():
        heads = {w.split('.')[0] for w in writes}
        fn = bit_owner_of(label, owners)
        own = field in heads and fn is not None and bit_owner_write(label, field) == owners[fn]
        if own:
            writes = {w for w in writes if w.split('.')[0] != field} | {field + '#' + fn}
        if field in {r.split('.')[0] for r in reads}:
            reads = {r for r in reads if r.split('.')[0] != field}
            if not own:  # an owner's masked write keeps the other bits as it finds them
                bits = bits_read(label, field)
                reads |= {field + '#' + f for f, mask in owners.items() if bits is None or bits & mask}
                if bits is None:
                    reads.add(field)
    return reads, writes, edge_only


def tests_falling_edges(func):
    """Whether a function of the pass (full_pass_function) may test a falling edge: its source, or a
    function or helper it reaches, tests one (falling_edge_reached: a table walker where a row of its
    table has `falling` set, a direction given as a template argument where that argument is true)."""
    parts = func.split('/')
    if len(parts) == 2 and parts[1].startswith('if@'):
        st = step_statement(func)
        if st is None:
            return True
        return falling_edge_reached(st[0], st[1], (), 6)
    name = parts[-1]
    rel = definition_file(name)
    bodies = member_body(name)
    if not rel or not bodies:
        return True
    return any(falling_edge_reached(rel, b, (), 6) for b in bodies)


def tests_falling_edges_by_text(func):
    """The former reading: the function's text, or that of a member it calls, names `fall<` (free
    helpers and table rows unseen). Kept for the check that the reading above sees at least that."""
    parts = func.split('/')
    if len(parts) == 2 and parts[1].startswith('if@'):
        st = step_statement(func)
        bodies = called_bodies(st[1], 2) if st else None
    else:
        bodies = []
        for b in member_body(parts[-1]):
            bodies += called_bodies(b, 2)
        bodies = bodies or None
    return bodies is None or any(re.search(r'\bfall<', b) for b in bodies)


def template_params(decl):
    """The names of a `template <...>` declaration's parameters, in order (a pack by its name)."""
    out = []
    for p in split_args('(' + decl + ')', 0)[0]:
        m = re.search(r'(\w+)\s*$', p.replace('...', ' '))
        if m:
            out.append(m.group(1))
    return out


@functools.lru_cache(maxsize=None)
def free_helpers(rel):
    """The functions a family A source defines outside Vsim_top (templates among them), with the
    headers of family A it includes: name -> [(template parameter names, body)]."""
    out = {}
    files = [rel] + ['family_a/' + h for h in re.findall(r'#include "family_a/([\w/]+\.h)"', text(rel))
                     if not h.startswith('model/')]
    for f in files:
        if not os.path.exists(os.path.join(ROOT, f)):
            continue
        src = text(f)
        for m in re.finditer(r'^(?:template\s*<([^;{}]*?)>\s*\n)?(?:inline\s+|static\s+|constexpr\s+)*'
                             r'[A-Za-z][\w:<>,\s&*]*?\b(\w+)\(([^;{}]|\n)*?\)\s*(?:const\s*)?\{', src, re.M):
            if m.group(2) in ('if', 'for', 'while', 'switch', 'return'):
                continue
            params = template_params(m.group(1)) if m.group(1) else []
            out.setdefault(m.group(2), []).append((tuple(params), src[m.end() - 1:braced(src, m.end() - 1)]))
    return out


@functools.lru_cache(maxsize=None)
def table_rows(rel, table):
    """The rows of a constexpr table of structures in a source (each row's top-level initialisers)
    and the member names of its structure in order; None where either is not read."""
    src = text(rel)
    m = re.search(r'^constexpr\s+(\w+)\s+' + table + r'\[\w*\]\s*=\s*\{', src, re.M)
    if not m:
        return None
    d = re.search(r'^struct\s+' + m.group(1) + r'\s*\{', src, re.M)
    if not d:
        return None
    decls = src[d.end():braced(src, d.end() - 1) - 1]
    members = []
    for line in re.sub(r'//[^\n]*', '', decls).split(';'):
        w = re.search(r'(\w+)\s*(?:\[[^\]]*\])?\s*$', line.strip())
        if w and line.strip():
            members.append(w.group(1))
    body = src[m.end() - 1:braced(src, m.end() - 1)]
    rows = []
    for r in split_args(body, 0)[0]:
        r = re.sub(r'//[^\n]*', '', r).strip()
        if r:
            if not (r.startswith('{') and r.endswith('}')):
                return None
            rows.append(split_args(r, 0)[0])
    return rows, members


def index_set(rel, expr):
    """The indices an `std::index_sequence` argument names (`Name{}` with `using Name =
    std::index_sequence<...>`); None for all."""
    m = re.fullmatch(r'(\w+)\{\}', expr.strip())
    if not m:
        return None
    u = re.search(r'using\s+' + m.group(1) + r'\s*=\s*std::index_sequence<([\d,\s]*)>;', text(rel))
    return tuple(int(x) for x in u.group(1).split(',') if x.strip()) if u else None


def template_value(rel, body, binding, arg):
    """An argument of a template call as the callee sees it: a bound parameter's value, `true` or
    `false` for a member of a table row (`C.falling`, C = Table[K]: true where a row K may name
    holds true), else the text."""
    arg = arg.strip()
    if arg in binding:
        return binding[arg]
    m = re.fullmatch(r'(\w+)\.(\w+)', arg)
    if m:
        row = re.search(r'constexpr\s+\w+\s+' + m.group(1) + r'\s*=\s*(\w+)\[(\w+)\];', body)
        if row:
            table = binding.get(row.group(1), row.group(1))
            rows = table_rows(rel, table) if isinstance(table, str) else None
            if rows is None or m.group(2) not in rows[1]:
                return arg
            at = rows[1].index(m.group(2))
            which = binding.get(row.group(2))
            picked = [r for k, r in enumerate(rows[0]) if not isinstance(which, tuple) or k in which]
            return 'true' if any(len(r) > at and r[at] == 'true' for r in picked) else 'false'
    return arg


def falling_edge_reached(rel, body, binding, depth, seen=None):
    """Whether a body, or a function it calls (members of Vsim_top, and the free helpers and
    templates of its source with their template arguments bound), may test a falling edge. A `fall<`
    under `if constexpr (P)`, P a template parameter, counts only where P is bound to true; a value
    this reading cannot work out counts as true."""
    binding = dict(binding)
    seen = set() if seen is None else seen
    for m in re.finditer(r'\bfall<', body):
        g = re.search(r'if constexpr \((!?)(\w+)\)\s*\{?\s*(?:return\s+)?(?:m\.)?(?:template\s+)?$', body[:m.start()])
        if g and g.group(2) in binding and binding[g.group(2)] in ('true', 'false'):
            if (binding[g.group(2)] == 'true') != (g.group(1) == '!'):
                return True
            continue
        return True
    if depth == 0:
        return False
    helpers = free_helpers(rel)
    for m in re.finditer(r'\b(\w+)(?:<([^<>;{}()]*)>)?\(', body):
        name, targs = m.group(1), m.group(2)
        if name in ('fall', 'rise', 'if', 'for', 'while', 'switch', 'return', 'sizeof'):
            continue
        if name in helpers:
            call_args = split_args(body, m.end() - 1)[0]
            for params, hb in helpers[name]:
                bound = {}
                if targs is not None:
                    for p, a in zip(params, split_args('(' + targs + ')', 0)[0]):
                        bound[p] = template_value(rel, body, binding, a)
                # A pack deduced from an index sequence argument: the rows it names.
                for a in call_args:
                    if params and params[-1] not in bound:
                        idx = binding.get(a.strip()) if a.strip() in binding else index_set(rel, a)
                        if idx is not None:
                            bound[params[-1]] = idx
                key = (rel, name, hb[:40], tuple(sorted((k, str(v)) for k, v in bound.items())))
                if key in seen:
                    continue
                seen.add(key)
                if falling_edge_reached(rel, hb, bound, depth - 1, seen):
                    return True
        elif definition_file(name):
            key = ('member', name)
            if key in seen:
                continue
            seen.add(key)
            if any(falling_edge_reached(definition_file(name), b, {}, depth - 1, seen) for b in member_body(name)):
                return True
    return False


def falling_tested_nets():
    """The nets the compiled pass tests for their falling edge (kFallingTested, which `fall<N>`
    asserts)."""
    t = re.search(r'kFallingTested\[kClockNetCount\] = \{([^}]*)\}', text('family_a/clock_gating/nets.h'))
    flags = [int(x) for x in t.group(1).split(',') if x.strip()]
    return {n for n, f in enumerate(flags) if f} if len(flags) == po.NET_COUNT else None


def falling_edge_check(steps):
    """The reading of edge directions holds where the sources show it: every function the former
    text reading found testing a fall still does, every member that walks a table with a `falling`
    member tests a fall exactly where a row it walks has it set, and every net the compiled pass
    tests for its fall (kFallingTested) is read by a function read as testing one. Returns
    (problems, the functions seen testing a fall only through a helper or a table row, the falling
    nets the former reading left to no function)."""
    funcs, nets = set(), {}
    for st in steps:
        f = full_pass_function(st['label'])
        funcs.add(f)
        for r in st['reads']:
            if r == 'NETS':
                nets.setdefault(f, set()).update(range(po.NET_COUNT))
            elif r.startswith('net:'):
                nets.setdefault(f, set()).add(int(r[4:]))
            elif r.startswith('netgrp:') and r[len('netgrp:'):] in po.GROUPS:
                base, size = po.GROUPS[r[len('netgrp:'):]]
                nets.setdefault(f, set()).update(range(base, base + size))
    problems, through = [], []
    tested = falling_tested_nets()
    if tested is None:
        problems.append('FALLS kFallingTested (clock_gating/nets.h) not read')
        tested = set()
    seen_new, seen_old = set(), set()
    for f in funcs:
        if tests_falling_edges(f):
            seen_new |= nets.get(f, set())
        if tests_falling_edges_by_text(f):
            seen_old |= nets.get(f, set())
    for n in sorted(tested - seen_new):
        problems.append('FALLS net %d: the pass tests its fall, but no function reading it is read as testing one' % n)
    for f in sorted(funcs):
        new, old = tests_falling_edges(f), tests_falling_edges_by_text(f)
        if old and not new:
            problems.append('FALLS %s: named `fall<` but read as testing none' % f)
        if new and not old:
            through.append(f)
    walkers = 0
    for rel in ('family_a/clkctrl/pass.cpp',):
        src = text(rel)
        for m in re.finditer(r'^void Vsim_top::(\w+)\(\) \{\n  osc_chains(?:_on_moved_nets)?<(\w+)>\(\*this, ([^;]*)\);\n\}', src, re.M):
            rows, members = table_rows(rel, m.group(2))
            at = members.index('falling')
            want = any(r[at] == 'true' for r in rows)
            walkers += 1
            if tests_falling_edges('x/y/' + m.group(1)) != want:
                problems.append('FALLS %s walks %s (a falling row: %s) but is read otherwise' % (m.group(1), m.group(2), want))
    if walkers < 2:
        problems.append('FALLS the table walkers of the oscillator chains are not found (%d)' % walkers)
    # A walker of rows none of which falls reads as rising only, one with a falling row as falling.
    row = 'constexpr OscChain C = Table[K];'
    for rows, want in (((0, 1), 'false'), ((2,), 'true'), (None, 'true')):
        got = template_value('family_a/clkctrl/pass.cpp', row, {'Table': 'kDivChains', 'K': rows}, 'C.falling')
        if got != want:
            problems.append('FALLS rows %s of kDivChains read as %s' % (rows, got))
    return problems, through, sorted(tested - seen_old)


# Arrays of structures whose settle entries are members of every element rather than the whole
# array: a field of such an array a step reads before a later writer stands as that member (of every
# element: the sets do not tell the elements apart), so the copy and its compare hold what the rule
# needs, not the whole part.
MEMBER_SETTLE = ('port', 'usart', 'timcapt')


def settle_key(f):
    """The settle entry a field path counts as: `array.member` for the arrays of MEMBER_SETTLE, the
    whole field otherwise."""
    parts = f.split('.')
    if parts[0] in MEMBER_SETTLE and len(parts) > 1:
        return parts[0] + '.' + parts[1]
    return parts[0]


def settle_keys_meeting(x, keys):
    """The entries of `keys` that entry x overlaps: itself, and for an array of MEMBER_SETTLE its
    whole array (x a member) or each of its members (x the whole array)."""
    head = x.split('.')[0]
    if head not in MEMBER_SETTLE:
        return [x] if x in keys else []
    return [k for k in keys if k == x or k == head or (x == head and k.startswith(head + '.'))]


def settle_overlap(a, b):
    """Of two overlapping entries, the one both cover (a member rather than its whole array)."""
    return a if a.count('.') >= b.count('.') else b


# More members than this of one array in a list: the whole array is compared instead (a wider
# compare, so the same rule; one run costs less than many members of every element).
EACH_WHOLE_ABOVE = 8


def settle_entries(prefix, fs):
    """A generated list's lines for the entries `fs`: the whole fields, then the members of every
    element (settle_macro), the members of an array named more than EACH_WHOLE_ABOVE times as the
    whole array."""
    fs = set(fs)
    for head in MEMBER_SETTLE:
        members = {f for f in fs if f.startswith(head + '.')}
        if len(members) > EACH_WHOLE_ABOVE:
            fs = (fs - members) | {head}
    return [settle_macro(prefix, f) for f in sorted(fs) if '.' not in f] + \
        [settle_macro(prefix, f) for f in sorted(fs) if '.' in f]


def settle_macro(prefix, f):
    """A generated list's line for an entry: PREFIX(field), or PREFIX_EACH(array, member) for a
    member of every element of an array of MEMBER_SETTLE."""
    if '.' in f:
        return '%s_EACH(%s, %s)' % (prefix, f.split('.')[0], f.split('.')[1])
    return '%s(%s)' % (prefix, f)


# Gate-cell latches. A clock-gating cell, `gate_clock(source, latch, enable, hold)` (gate_cell.h),
# writes its latch from the enable and hold alone while the source is low (its output is 0 then)
# and reads it only while the source is high, where it does not write it. A latch that one call
# alone names (directly, or through a local table of pointers that call alone uses), and that only
# that call's function reads or writes in the pass, needs no compare: the next pass's call reads
# the source, enable and hold the last one read (the rule's other entries), and so either writes the
# latch as the last did, or reads it where neither pass wrote it and it holds what the last read.
GATE_CALL = re.compile(r'\bgate_clock\(')


def split_args(src, at):
    """The top-level arguments of the call whose parenthesis opens at `at`, and the end of the call."""
    depth, args, cur, i = 0, [], '', at
    while True:
        ch = src[i]
        if ch in '([{':
            depth += 1
            if depth > 1:
                cur += ch
        elif ch in ')]}':
            depth -= 1
            if depth == 0:
                args.append(cur.strip())
                return args, i + 1
            cur += ch
        elif ch == ',' and depth == 1:
            args.append(cur.strip())
            cur = ''
        else:
            cur += ch
        i += 1


@functools.lru_cache(maxsize=None)
def gate_latch_calls():
    """latch field -> [(source file, function)] of the gate_clock calls that name it as their latch
    (the function: the Vsim_top member the call stands in, None where it stands elsewhere)."""
    calls = {}
    for module in sorted(os.listdir(os.path.join(ROOT, 'family_a'))):
        d = os.path.join(ROOT, 'family_a', module)
        if not os.path.isdir(d):
            continue
        for f in sorted(os.listdir(d)):
            if not f.endswith(('.cpp', '.h')):
                continue
            rel = os.path.join('family_a', module, f)
            src = text(rel)
            for m in GATE_CALL.finditer(src):
                args, _end = split_args(src, m.end() - 1)
                if len(args) != 4:
                    continue
                heads = list(re.finditer(r'\bVsim_top::(\w+)\([^;{}]*\)\s*(?:const\s*)?\{', src[:m.start()]))
                func = heads[-1].group(1) if heads else None
                body = src[heads[-1].end() - 1:braced(src, heads[-1].end() - 1)] if heads else ''
                if heads and braced(src, heads[-1].end() - 1) < m.start():
                    func = None  # the call stands outside a member function of the store
                latch = args[1]
                if re.fullmatch(r'\w+', latch):
                    names = [latch]
                else:
                    t = re.fullmatch(r'\*(\w+)\[\w+\]', latch)
                    table = t and re.search(r'\buint8_t\* const %s\[\d+\] = \{([^}]*)\};' % t.group(1), src)
                    # A table another statement of the file names could carry the latch elsewhere.
                    if not table or len(re.findall(r'\b%s\b' % t.group(1), src)) != 2:
                        continue
                    names = re.findall(r'&(\w+)', table.group(1))
                for n in names:
                    # Another statement of the function naming the latch could read or write it.
                    once = len(re.findall(r'\b%s\b' % n, body)) == 1
                    calls.setdefault(n, []).append((rel, func if once else None))
    return calls


def gate_latches(rows):
    """The latches (gate_latch_calls) of one call whose reads and writes among `rows` (as in
    full_settle_list) all stand in that call's function."""
    out = set()
    for latch, where in gate_latch_calls().items():
        if len(where) != 1 or where[0][1] is None:
            continue
        funcs = {func for rs, ws, _k, func, _s in rows
                 if any(po.conflict(x, latch) for x in set(rs) | set(ws))}
        if funcs and all(f.split('/')[-1] == where[0][1] for f in funcs):
            out.add(latch)
    return out


def full_settle_list(steps, tables, own=False):
    """What a full pass of the rest instance (the rest group's call sites left out) must leave
    standing for the pass after it, which would only confirm, to be left out of a full evaluation:
    the fields and nets a step reads outside its edge tests where it or a later step writes them.
    Clocked steps and the functions of EDGE_ONLY read nothing that counts. Also the nets each
    clocked step after a combinational writer of the same field tests (the pass before must show
    no edge on them, or that step's value would end the pass where the next would not write it):
    returns (fields, nets, quiet nets, nets that must not rise: their steps test no fall). With
    `own`, the members with their own rest bit run their call sites (the list where they are awake);
    with `own` a module name, that member's alone (its part where the others rest)."""
    units = edge_units(steps, tables, set())
    left_out = set(REST_MODULES) - ({own} if isinstance(own, str) else set(REST_OWN_BITS) if own else set())
    rest_units = {uid for uid, u in units if unit_module(uid, u) in left_out}
    rows = []  # (reads outside edge tests, writes, kind, function, step) in pass order
    for s in steps:
        if step_unit(s) in rest_units:
            continue
        reads, writes, edge_only = full_pass_sets(s, tables)
        kind = 'edge' if edge_only else ('mixed' if s['kind'] == 'mixed' else 'comb')
        func = full_pass_function(s['label'])
        rows.append((set() if edge_only else reads, writes, kind, func, s))

    def expand(f):
        if f == 'NETS':
            return ['net:%d' % n for n in range(po.NET_COUNT)]
        if f.startswith('netgrp:'):
            base, size = po.GROUPS[f[len('netgrp:'):]]
            return ['net:%d' % n for n in range(base, base + size)]
        return [f if f.startswith('net:') else settle_key(f)]
    written = {}  # field or net -> [(row, kind)], rows in pass order
    for row, (_r, ws, kind, _f, _s) in enumerate(rows):
        for w in ws:
            if po.bookkeeping(w):
                continue
            for x in expand(w):
                written.setdefault(x, []).append((row, kind))
    func_nets = {}  # the nets a function tests (a local variable may carry an edge to a later statement)
    for rs, _w, _k, func, s in rows:
        func_nets.setdefault(func, set()).update(x for r in s['reads'] if is_net(r) for x in expand(r))
    edge_funcs = {func for _r, _w, kind, func, _s in rows if kind == 'edge'} | {
        func for _r, _w, _k, func, _s in rows if func.split('/')[-1] in FULL_EDGE_ONLY}
    fields, nets, quiet, quiet_rise = set(), set(), set(), set()

    def quiet_of(row):
        # A function that tests no falling edge needs only that its nets did not rise.
        nets = {int(n[4:]) for n in func_nets[row[3]]}
        if tests_falling_edges(row[3]):
            quiet.update(nets)
        else:
            quiet_rise.update(nets)
    for row, (rs, _w, _k, _f, _s) in enumerate(rows):
        for r in rs:
            if po.bookkeeping(r):
                continue
            for y in expand(r):
                for x in ([y] if y.startswith('net:') else settle_keys_meeting(y, written)):
                    later = [j for j, _k in written.get(x, ()) if j >= row]
                    if not later:
                        continue
                    if x in BY_WRITERS and all(rows[j][3] in edge_funcs for j in later):
                        # A memory written only under its writers' edge tests: those show no edge instead.
                        for j in later:
                            quiet_of(rows[j])
                        continue
                    (nets if x.startswith('net:') else fields).add(x if x.startswith('net:') else settle_overlap(x, y))
    # A gate cell's latch reads only what its own call left (gate_latches).
    fields -= gate_latches(rows)
    # A field whose last writer may be a clocked step after a combinational one: the nets that
    # step's function tests (a member's writers and its whole array's count together).
    for x in written:
        ws = [w for k in ([x] if x.startswith('net:') else settle_keys_meeting(x, written)) for w in written[k]]
        for r2, k2 in ws:
            if k2 != 'comb' and any(r1 < r2 and k1 == 'comb' for r1, k1 in ws):
                quiet_of(rows[r2])
    return {f.split('#')[0] for f in fields}, {int(n[4:]) for n in nets}, quiet - quiet_rise, quiet_rise


def generated_full_settle(full, own, rtc):
    """FULL_SETTLE for the fields, FULL_SETTLE_NET for the nets a full pass must leave standing,
    FULL_SETTLE_QUIET_RISE for the nets that must not have risen in it (FULL_SETTLE_QUIET_NET: no
    edge at all); the _OWN forms for what the list adds where a member with its own rest bit runs,
    the _RTC forms for what it adds where the counter alone of them runs."""
    lines = ['// What a full pass of the rest instance must leave standing for the pass after it, which would only',
             '// confirm, to be left out: the fields and nets a step reads (outside its edge tests) where it or a',
             '// later step writes them (FULL_SETTLE; FULL_SETTLE_EACH(array, member): that member of every',
             '// element; FULL_SETTLE_NET), and the nets tested by a clocked step that writes a field after a',
             '// combinational writer of it (FULL_SETTLE_QUIET_NET: no edge in the pass; FULL_SETTLE_QUIET_RISE: no',
             '// rising edge, its steps test none falling). The _OWN entries: what the list adds where the serial',
             '// ports or the counter (members with their own rest bit) run their call sites in either pass; the',
             '// _RTC entries: what it adds where the counter runs its call sites and the others with a bit rest.',
             '// Generated by scripts/family_a_osc_edge.py --write; included in schedule_osc.cpp, where each site',
             '// defines the entries it uses. The others expand to nothing; all are undefined at the end.']
    macros = ['FULL_SETTLE', 'FULL_SETTLE_EACH', 'FULL_SETTLE_NET', 'FULL_SETTLE_QUIET_NET', 'FULL_SETTLE_QUIET_RISE']
    macros += [m.replace('FULL_SETTLE', 'FULL_SETTLE_' + part) for part in ('OWN', 'RTC') for m in macros]
    for m in macros:
        lines += ['#ifndef %s' % m, '#define %s(%s)' % (m, 'a, x' if m.endswith('_EACH') else 'x'), '#endif']
    lines += settle_entries('FULL_SETTLE', full[0])
    lines += ['FULL_SETTLE_NET(%d)' % n for n in sorted(full[1])]
    lines += ['FULL_SETTLE_QUIET_NET(%d)' % n for n in sorted(full[2])]
    lines += ['FULL_SETTLE_QUIET_RISE(%d)' % n for n in sorted(full[3])]
    # The own entries: the fields not on the list already, the nets whole (a net's masks add up).
    lines += settle_entries('FULL_SETTLE_OWN', own[0] - full[0])
    lines += ['FULL_SETTLE_OWN_NET(%d)' % n for n in sorted(own[1] - full[1])]
    lines += ['FULL_SETTLE_OWN_QUIET_NET(%d)' % n for n in sorted(own[2] - full[2])]
    lines += ['FULL_SETTLE_OWN_QUIET_RISE(%d)' % n for n in sorted(own[3] - full[3] - full[2])]
    lines += settle_entries('FULL_SETTLE_RTC', rtc[0] - full[0])
    lines += ['FULL_SETTLE_RTC_NET(%d)' % n for n in sorted(rtc[1] - full[1])]
    lines += ['FULL_SETTLE_RTC_QUIET_NET(%d)' % n for n in sorted(rtc[2] - full[2])]
    lines += ['FULL_SETTLE_RTC_QUIET_RISE(%d)' % n for n in sorted(rtc[3] - full[3] - full[2])]
    lines += ['#undef %s' % m for m in macros]
    return '\n'.join(lines) + '\n'


def full_settle_holes(steps, tables):
    """The change keys' and owned words' checks (KEY and OWNER lines); their count."""
    holes = ['KEY %s: a change key named outside its compare-and-store forms' % h for h in change_key_holes()]
    holes += ['OWNER %s' % h for h in bit_owner_holes(steps, tables)]
    for h in holes:
        print(h)
    return len(holes)


def generated_settle(rest, full, own):
    """OSC_EDGE_SETTLE for what both instances of the list must leave standing, OSC_EDGE_SETTLE_AWAKE
    for what only the instance that runs the rest group's entries must; their nets likewise;
    OSC_EDGE_SETTLE_AWAKE_PROVEN(0) where that instance may not leave its confirming pass out."""
    lines = ['// What an oscillator-edge pass must leave standing for its confirming pass to be left out: the',
             '// fields and oscillator nets a function of the list reads (outside its edge tests) where it or a',
             '// later one writes them; the _AWAKE entries only where the rest group\'s entries run. Generated',
             '// by scripts/family_a_osc_edge.py --write; included in schedule_osc.cpp, where each site defines',
             '// the entries it uses. The others expand to nothing; all are undefined at the end. The _EACH',
             '// forms name a member of every element of an array of structures: (array, member).']
    macros = ['OSC_EDGE_SETTLE', 'OSC_EDGE_SETTLE_AWAKE', 'OSC_EDGE_SETTLE_NET', 'OSC_EDGE_SETTLE_AWAKE_NET',
              'OSC_EDGE_SETTLE_AWAKE_PROVEN', 'OSC_EDGE_SETTLE_OWN', 'OSC_EDGE_SETTLE_OWN_NET',
              'OSC_EDGE_SETTLE_OWN_PROVEN']
    # (each field macro has an _EACH form: a member of every element of an array of MEMBER_SETTLE)
    macros[5:5] = [m + '_EACH' for m in ('OSC_EDGE_SETTLE', 'OSC_EDGE_SETTLE_AWAKE', 'OSC_EDGE_SETTLE_OWN')]
    for m in macros:
        lines += ['#ifndef %s' % m, '#define %s(%s)' % (m, 'a, x' if m.endswith('_EACH') else 'x'), '#endif']
    lines += settle_entries('OSC_EDGE_SETTLE', rest[0])
    # _OWN: what the rest instance adds where a member with its own rest bit runs its entries.
    lines += settle_entries('OSC_EDGE_SETTLE_OWN', own[0] - rest[0])
    lines += settle_entries('OSC_EDGE_SETTLE_AWAKE', full[0] - rest[0] - own[0])
    lines += ['OSC_EDGE_SETTLE_NET(%d)' % n for n in sorted(rest[1])]
    lines += ['OSC_EDGE_SETTLE_OWN_NET(%d)' % n for n in sorted(own[1] - rest[1])]
    lines += ['OSC_EDGE_SETTLE_AWAKE_NET(%d)' % n for n in sorted(full[1] - rest[1] - own[1])]
    lines.append('OSC_EDGE_SETTLE_AWAKE_PROVEN(%d)' % (0 if full[2] else 1))
    lines.append('OSC_EDGE_SETTLE_OWN_PROVEN(%d)' % (0 if own[2] else 1))
    lines += ['#undef %s' % m for m in macros]
    return '\n'.join(lines) + '\n'


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    build = args[0] if args else '2'
    dump = os.environ.get('PASS_ORDER_DUMP')
    tmp = None if dump else tempfile.mkdtemp()
    try:
        dump = dump or os.path.join(tmp, 'steps.json')
        for suffix in ('', '.wake.json', '.inputs.json'):
            READS.ignore(dump + suffix)
        if not os.path.exists(dump):
            env = dict(os.environ, PASS_ORDER_DUMP=dump)
            subprocess.run([sys.executable, os.path.join(ROOT, 'scripts/family_a_pass_order.py'), build], env=env,
                           stdout=subprocess.DEVNULL, check=False)
        steps = json.load(open(dump))
        wake_path = dump + '.wake.json'
        wake = json.load(open(wake_path)) if os.path.exists(wake_path) else None
        # what the pass-order script read for the dump
        dump_inputs = os.path.exists(dump + '.inputs.json')
        if dump_inputs:
            READS.load(dump + '.inputs.json')
    finally:
        if tmp:
            shutil.rmtree(tmp, ignore_errors=True)
    osc = oscillator_nets()
    compared = compared_signals()
    grouped = groups()
    tables = table_fields()

    funcs, order = {}, []
    group_steps = dict.fromkeys(grouped, 0)
    for s in steps:
        parts = s['label'].split('/')
        if len(parts) > 1 and parts[1].startswith('if@'):
            key = '/'.join(parts[:2])
        else:
            key = '/'.join(p.split('@')[0] for p in parts[:3])
        block = parts[1].split('@')[0] if len(parts) > 1 else ''
        if block in grouped and s.get('site') is not None and s['site'] > grouped[block]:
            # A step after the block's check: one key per function or per statement, apart from
            # the same function's or the block's statements before the check.
            group_steps[block] += 1
            key = 'group:' + key + ('' if len(parts) > 2 else '@%d' % s['site'])
        reads, writes = set(s['reads']), set(s['writes'])
        for name, fields in tables.items():
            if '/' + name + '@' in s['label'] or s['label'].endswith('/' + name):
                reads |= fields
                writes |= fields - {'NETS'}
        if s['kind'] == 'clocked':
            nets = [r for r in s['reads'] if is_net(r)]
            if nets and all(r.startswith('net:') and int(r[4:]) not in osc for r in nets):
                writes = set()
        if key not in funcs:
            funcs[key] = {'reads': set(), 'writes': set()}
            order.append(key)
        funcs[key]['reads'] |= reads
        funcs[key]['writes'] |= writes

    def in_group(key):
        return key.startswith('group:')

    empty = sorted(b for b, n in group_steps.items() if not n)

    def checked(f):
        return (f.startswith('net:') and int(f[4:]) not in osc) or po.unranged(f) in compared

    may = {'sim_clk_in'} | {'net:%d' % n for n in osc}
    why = {}
    changed = True
    while changed:
        changed = False
        for key in order:
            if in_group(key):
                continue
            f = funcs[key]
            hit = [r for r in f['reads'] if not po.bookkeeping(r) and any(po.conflict(r, m) for m in may)]
            if not hit:
                continue
            for w in f['writes']:
                ws = ['net:%d' % n for n in osc if po.conflict(w, 'net:%d' % n)] if w.startswith(('netgrp:', 'NETS')) else [w]
                for x in ws:
                    if po.bookkeeping(x) or checked(x) or x in may:
                        continue
                    may.add(x)
                    why[x] = (key, hit[:3])
                    changed = True
    missing = {}
    for key in order:
        if not in_group(key):
            continue
        for r in funcs[key]['reads']:
            if po.bookkeeping(r) or checked(r):
                continue
            for m in may:
                if po.conflict(r, m):
                    missing.setdefault(r, (key, m, why.get(m)))
    units = edge_units(steps, tables, osc)
    reached, _may, cut_written = edge_fanout(units, osc, compared)
    # A changed net outside the oscillator's or compared signal is seen at the end of the pass: it
    # must have one writer in the pass, or a reader between two writers could see a value the end
    # does not show.
    writers = {}
    for uid, u in units:
        for w in u['writes']:
            for c in cut_written:
                if po.conflict(w, c):
                    writers.setdefault(c, set()).add(uid)
    many = sorted(c for c, ws in writers.items() if len(ws) > 1)
    settle_rest = settle_list(steps, tables, osc, reached, True)
    settle_full = settle_list(steps, tables, osc, reached, False)
    settle_own = settle_list(steps, tables, osc, reached, 'own')
    last_clocked = settle_rest[2]
    full_pass = full_settle_list(steps, tables)
    full_own = full_settle_list(steps, tables, own=True)
    full_rtc = full_settle_list(steps, tables, own='rtc')
    stands = stand_entries(reached, _may, osc, compared)
    main_units, main_may, main_cut, _followed, main_writers = main_edge_reach(steps, units, tables, osc, compared, reached)
    main_holes = main_edge_holes(main_units, reached, main_writers)
    group_moves, group_order_holes = group_input_moves(steps, tables)
    fall_forms = {} if '--fall-pass' in sys.argv else None
    fall_units, fall_seeds = fall_second_reach(steps, units, tables, main_units, osc, compared, _followed, fall_forms)
    fall_pass_holes_ = fall_pass_holes(fall_units)
    gen = {GEN_PASS: generated_edge_pass(reached, stands), GEN_STANDS: generated_edge_stands(stands, ran_writes(reached, stands, set(compared) | settle_rest[0] | settle_full[0] | settle_own[0])), GEN_WRITES: generated_edge_writes_by_instance(reached, group_moves),
           GEN_SETTLE: generated_settle(settle_rest, settle_full, settle_own),
           GEN_FULL_SETTLE: generated_full_settle(full_pass, full_own, full_rtc),
           GEN_MAIN_PASS: generated_main_pass(main_units, reached, stands, step_unit(steps[main_writers[0]])), GEN_MAIN_WRITES: generated_main_writes(main_units),
           GEN_FALL_PASS: generated_fall_pass(fall_units, units)}
    stale, dump_stale = [], []
    if '--write' in sys.argv:
        # The lists with the digest of every input the dump and this run read, and their manifest.
        changed = generated_lists.write_lists(GEN_INPUTS, gen, READS) if dump_inputs else ['(no record)']
        for rel in changed:
            print('STALE DUMP %s: the step dump was made from other inputs than the tree holds; rerun '
                  'scripts/family_a_pass_order.py (nothing written)' % rel)
        dump_stale = changed
    else:
        for rel, body in gen.items():
            if not os.path.exists(os.path.join(ROOT, rel)) or text(rel) != body:
                stale.append(rel)
    print('oscillator-edge pass: %d entries; may change %d signals; compared or outside nets it may change: %s'
          % (gen[GEN_PASS].count('osc_keep('), len(_may), ', '.join(sorted(c for c in cut_written if not c.startswith('net:')))))
    print('main-clock edge first pass: %d entries (%d more than the oscillator-edge list); compared or outside '
          'nets it may change: %s' % (gen[GEN_MAIN_PASS].count('main_keep('), len(main_units) - len(reached),
                                     ', '.join(sorted(c for c in main_cut if not c.startswith('net:')))))
    for h in main_holes:
        print('MAIN %s' % h)
    for h in group_order_holes:
        print('GROUP ORDER %s' % h)
    print('compared signals a later group check takes: %s' % '; '.join(group_moves))
    fall_steps = {step_unit(s) for s in steps}
    print('falling main-clock edge second pass: %d entries of the pass\'s %d units (%d seeds: %d by a later '
          'writer, %d by an edge)' % (gen[GEN_FALL_PASS].count('fall_keep('), len(fall_steps), len(fall_seeds),
                                     sum(w[0] == 'later' for w in fall_seeds.values()),
                                     sum(w[0] == 'edge' for w in fall_seeds.values())))
    if '--fall-pass' in sys.argv:
        for i, w in sorted(fall_seeds.items()):
            print('fall seed %d %s: %s %s' % (i, steps[i]['label'], w[0], w[1]))
        print('falling edge list, narrower forms (units, measured): %s'
              % '; '.join('%s %d' % kv for kv in fall_forms.items()))
    for h in fall_pass_holes_:
        print('FALL %s' % h)
    # Reported, not failing: the sets count an array whose bits no constant names (a slot in a loop),
    # a net group or the whole net block as one field, so most of these are different elements; the
    # checking mode covers the rest.
    print('more than one writer in the pass (by the sets): %d nets; %s'
          % (sum(c.startswith('net:') for c in many), ', '.join(c for c in many if not c.startswith('net:'))))
    print('settle list: %d fields and %d oscillator nets, %d and %d more where the rest group runs%s'
          % (len(settle_rest[0]), len(settle_rest[1]), len(settle_full[0] - settle_rest[0]),
             len(settle_full[1] - settle_rest[1]),
             '' if not settle_full[2] else ' (which keeps its confirming pass: %s)' % ', '.join(settle_full[2])))
    print('full-pass settle list: %d fields, %d nets, %d nets that must show no edge, %d no rising edge'
          % (len(full_pass[0]), len(full_pass[1]), len(full_pass[2]), len(full_pass[3])))
    print('full-pass settle list where the serial ports or the counter run: %d fields and %d nets more'
          % (len(full_own[0] - full_pass[0]), len(full_own[1] - full_pass[1])))
    print('full-pass settle list where the counter alone of them runs: %d fields and %d nets more'
          % (len(full_rtc[0] - full_pass[0]), len(full_rtc[1] - full_pass[1])))
    if '--full-settle' in sys.argv:
        print('full-pass settle fields: %s' % ', '.join(sorted(full_pass[0])))
        print('full-pass settle nets: %s' % ' '.join(str(n) for n in sorted(full_pass[1])))
        print('full-pass nets that must show no edge: %s' % ' '.join(str(n) for n in sorted(full_pass[2])))
        print('full-pass nets that must show no rising edge: %s' % ' '.join(str(n) for n in sorted(full_pass[3])))
    for f in last_clocked:
        print('LAST WRITER CLOCKED %s: a clocked step of the list writes it after another writer' % f)
    for rel in stale:
        print('STALE %s: run python3 scripts/family_a_osc_edge.py --write' % rel)
    print('groups: %s' % ', '.join(k[len('group:pass/'):] for k in order if in_group(k)))
    for b in empty:
        print('NO GROUP STEPS %s: no step of the dump stands after its osc_leave_out' % b)
    print('oscillator nets: %s; compared: %s' % (sorted(osc), ', '.join(sorted(compared))))
    print('signals an oscillator edge may change outside the groups: %d' % len(may))
    for r, (key, m, w) in sorted(missing.items()):
        print('NOT COMPARED %s read by %s (may change: %s, written by %s)' % (r, key, m, w))
    wake_holes = rest_wake_after_osc_edge(wake, reached, osc, compared)
    wake_holes += rest_wake_after_full_rest_pass(wake, steps, tables)
    full_holes = full_settle_holes(steps, tables)
    form_holes = osc_edge_form_holes(steps, _may, osc)
    table_holes = compared_table_holes(compared)
    writer_holes = compared_writer_holes(units, reached, cut_written) + part_writer_holes()
    for h in writer_holes:
        print('WRITERS %s' % h)
    for h in table_holes:
        print('COMPARED TABLE %s: OscGroupInputs and OSC_GROUP_INPUT_FIELDS (schedule_osc.cpp) differ' % h)
    print('forms of the list: %s' % ', '.join('%s as %s (%s left out)' % (n, f, st) for n, (f, st) in sorted(OSC_EDGE_FORMS.items())))
    for h in form_holes:
        print('FORM %s' % h)
    net_form_holes = osc_edge_net_form_holes()
    for h in net_form_holes:
        print('NET FORM %s' % h)
    first_holes = first_form_holes(reached, osc, compared)
    for h in first_holes:
        print('FIRST FORM %s' % h)
    # A name of STANDS_FIRST_NOT that names no tested entry is stale (it would leave nothing out).
    first_runs = sorted(n for n, st in stands.items() if st[4])
    stands_holes = [x for x in STANDS_FIRST_NOT if not any(
        re.search(r'/%s(?:@|/|$)' % x, u['label']) for k, (uid, u) in enumerate(
            [(uid, u) for uid, u in reached if unit_text(uid, u) is not None and 'osc_leave_out' not in unit_text(uid, u)])
        if k in stands)]
    print('entries run without their test in the first pass: %s' % ', '.join(map(str, first_runs)))
    for h in stands_holes:
        print('STANDS FIRST %s: names no entry of the list with a stand test' % h)
    # Edge directions: the functions of the pass that test a falling edge, read through their helpers
    # and table rows (the full-pass settle list's nets that must not rise rest on it).
    fall_holes, through, unseen = falling_edge_check(steps)
    for h in fall_holes:
        print(h)
    print('functions of the pass testing a falling edge only through a helper or a table row: %d (%s); '
          'nets tested for their fall that a reading of the functions\' own text leaves to none: %d (%s)'
          % (len(through), ', '.join(f.split('/')[-1] for f in through), len(unseen), ' '.join(map(str, unseen))))
    by_kind = osc_edge_entry_directions(steps, tables, reached)
    print('oscillator-edge list by edge direction: %d entries with combinational work, %d edge-only testing a '
          'falling edge (%s), %d edge-only testing rising edges alone (%s)'
          % (len(by_kind['comb']), len(by_kind['falls']), ', '.join(by_kind['falls']), len(by_kind['rises']),
             ', '.join(by_kind['rises'])))
    return 1 if (missing or stale or dump_stale or empty or last_clocked or wake_holes or full_holes or form_holes or
                 net_form_holes or first_holes or stands_holes or table_holes or writer_holes or fall_holes or
                 main_holes or fall_pass_holes_ or group_order_holes) else 0


def osc_edge_entry_directions(steps, tables, reached):
    """The entries of the oscillator-edge list by what a falling edge can make them do: those with a
    combinational step (they run on any move of what they read), the clocked ones whose function
    tests a falling edge, and the clocked ones that test rising edges alone (a falling oscillator
    edge acts on them only through a net that rises with it)."""
    edge_only = {}
    for s in steps:
        uid = step_unit(s)
        edge_only[uid] = edge_only.get(uid, True) and step_sets(s, tables)[2]
    out = {'comb': [], 'falls': [], 'rises': []}
    for uid, u in reached:
        last = u['label'].split('/')[-1]
        name = u['label'] if last.startswith('if@') else u['label'].split('@')[0].split('/')[-1]
        if not edge_only.get(uid, False):
            out['comb'].append(name)
        elif tests_falling_edges(full_pass_function(u['label'])):
            out['falls'].append(name)
        else:
            out['rises'].append(name)
    return out


def rest_wake_after_osc_edge(wake, reached, osc, compared):
    """After an oscillator-edge evaluation that rested to its end, the next evaluation tests only
    what its rest passes may have moved of the rest gate's outside inputs (kRestOscEdge in
    rest_gate_members.inc): rest_osc_edge_inputs_hold for the group, usart_rest_latches_shut for the
    serial ports. A field a wake test reads that the list's entries outside the group write (the
    members' own-bit entries count: they run while their bit is clear), that the edge pass does not
    watch (nets outside the oscillator's, the compared signals) and that the reduced test does not
    read, is a hole (WAKE line); the halt tests' fields count with the whole test's, as nothing is
    tested after each rest pass. The same for each member with its own bit (its own entries left
    out: it rested in those passes)."""
    if wake is None or any(v is None for v in wake.values()):
        print('WAKE the wake tests\' read sets are missing: rerun without a reused PASS_ORDER_DUMP')
        return 1
    modules = [(unit_module(uid, u), u) for uid, u in reached]

    def watched(f):
        return (f.startswith('net:') and int(f[4:]) not in osc) or po.unranged(f) in compared

    holes = 0
    # After each rest pass nothing is tested again (rest_after_osc_rest_pass): the halt tests'
    # fields must not move either, so they count with the whole test's and only the reduced test at
    # the next start covers them.
    for full, reduced, own in (('rest_inputs_hold', ('rest_osc_edge_inputs_hold',), ()),
                               ('usart_rest_inputs_hold', ('usart_rest_latches_shut',), ('usart',)),
                               ('rtc_rest_inputs_hold', ('rtc_rest_osc_edge_inputs_hold',), ('rtc',)),
                               ('timers_rest_inputs_hold', ('timers_rest_osc_edge_inputs_hold',),
                                ('wave_timer', 'timcapt', 'event_sys'))):
        # A member with its own bit rests through those passes: its own entries did not run.
        writes = set()
        for module, u in modules:
            if module in own or (module in REST_MODULES and module not in REST_OWN_BITS):
                continue
            writes |= {w for w in u['writes'] if not po.bookkeeping(w)}
        covered = set()
        for r in reduced:
            covered |= set(wake[r])
        halt_tests = {'rest_inputs_hold': ('rest_holds_on_osc_edge',), 'usart_rest_inputs_hold': ('usart_rest_halt_holds',),
                      'rtc_rest_inputs_hold': ('rtc_rest_halt_holds',),
                      'timers_rest_inputs_hold': ('timers_rest_halt_holds',)}[full]
        read = set(wake[full]).union(*(wake[h] for h in halt_tests))
        moved = sorted({r for r in read if not po.bookkeeping(r) and not watched(r)
                        and any(po.conflict(r, w) for w in writes if not watched(w))})
        left = [r for r in moved if not any(po.conflict(r, c) for c in covered)]
        print('rest wake test %s after an oscillator-edge evaluation: %s may move, tested again by %s%s'
              % (full, ', '.join(moved) or 'nothing', ' and '.join(reduced),
                 '' if not left else '; WAKE not tested: ' + ', '.join(left)))
        holes += bool(left)
    return holes


# The guards of the rest instance's call sites in the pass's sources: `if constexpr (!kRest) {` (the
# group's) and `if (<module>_runs<kRest>()) {` (a member with its own bit).
REST_GUARD = re.compile(r'if\s+constexpr\s*\(\s*!kRest\s*\)\s*\{|if\s*\(\s*(\w+)_runs<kRest>\(\)\s*\)\s*\{')


def rest_guard_spans(rel):
    """(begin, end, own) of every guarded body of a source: own is None for the group's, else the
    member whose bit guards it."""
    src = text(rel)
    return [(m.start(), braced(src, m.end() - 1), m.group(1)) for m in REST_GUARD.finditer(src)]


def rest_instance_guard(s):
    """None where a step of the full pass's dump runs in the rest instance whatever the bits say,
    'group' where it stands under the group's guard, else the member whose bit guards it. The step's
    call site in the pass (top_site, schedule.cpp) and in the row or block that calls it (site, in
    the definition file of that row or block) are looked up; a guard deeper than that is not seen,
    which counts the step as running (the check only grows)."""
    found = []
    parts = s['label'].split('/')
    if s.get('top_site') is not None:
        found.append(('family_a/model/schedule.cpp', s['top_site']))
    if len(parts) > 2 and not parts[1].startswith('if@') and s.get('site') is not None:
        rel = definition_file(parts[1].split('@')[0])
        if rel:
            found.append((rel, s['site']))
    guard = None
    for rel, at in found:
        for begin, end, own in rest_guard_spans(rel):
            if begin <= at < end:
                if own is None:
                    return 'group'
                guard = own
    return guard


def rest_wake_after_full_rest_pass(wake, steps, tables):
    """After a rest pass of the full pass the group's test takes the direct conditions and the record
    of the members' outside inputs alone (rest_inputs_hold_after_rest_pass in rest_gate.cpp): a field
    the whole test reads that a step of the rest instance writes (the members with their own bits
    count: they run while their bit is clear) must be read by rest_outside_inputs_stand or
    rest_wake_inputs. What is left, the members' own fields, only the members' call sites write,
    which a rest pass leaves out. A field missing is a WAKE line (exit status 1)."""
    if wake is None or any(wake.get(k) is None for k in ('rest_inputs_hold', 'rest_holds_on_osc_edge',
                                                          'rest_outside_inputs_stand', 'rest_wake_inputs')):
        print('WAKE the wake tests\' read sets are missing: rerun without a reused PASS_ORDER_DUMP')
        return 1
    writes = set()
    for s in steps:
        if rest_instance_guard(s) == 'group':
            continue
        w = set(s['writes'])
        for name, fields in tables.items():
            if '/' + name + '@' in s['label'] or s['label'].endswith('/' + name) or '/' + name + '/' in s['label']:
                w |= fields - {'NETS'}
        writes |= {f for f in w if not po.bookkeeping(f)}
    read = set(wake['rest_inputs_hold']) | set(wake['rest_holds_on_osc_edge'])
    covered = set(wake['rest_outside_inputs_stand']) | set(wake['rest_wake_inputs'])
    moved = sorted({r for r in read if not po.bookkeeping(r) and any(po.conflict(r, w) for w in writes)})
    left = [r for r in moved if not any(po.conflict(r, c) for c in covered)]
    print('rest wake test rest_inputs_hold after a full rest pass: %s may move, tested again by '
          'rest_outside_inputs_stand and rest_wake_inputs%s'
          % (', '.join(moved) or 'nothing', '' if not left else '; WAKE not tested: ' + ', '.join(left)))
    return 1 if left else 0


if __name__ == '__main__':
    sys.exit(main())
