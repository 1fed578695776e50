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

    python3 scripts/family_a_osc_edge.py [build]     # needs clang++ (through family_a_pass_order.py)

Exit status 1 when a group reads something that may change and is not compared. Statements after an
early `return` under an edge test count as combinational (their writes count: conservative).
"""
import json, os, re, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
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


def groups():
    """(block, function) of every call after osc_leave_out in shared_blocks.cpp."""
    src = text('family_a/model/shared_blocks.cpp')
    out = set()
    for m in re.finditer(r'void Vsim_top::(_combo__TOP__\d+)\(Syms\*[^)]*\) \{(.*?)\n\}', src, re.S):
        body = m.group(2)
        at = body.find('osc_leave_out(')
        if at < 0:
            continue
        for f in re.findall(r'\b(\w+)\(\);', body[at:]):
            out.add((m.group(1), f))
    return out


def table_fields():
    """Fields reached through tables of member pointers, by the function that walks the table."""
    clk = text('family_a/clkctrl/pass.cpp')
    chains = set(re.findall(r'&S::(\w+)', clk[clk.index('constexpr OscChain kOscChains'):clk.index('template <const auto& Table')]))
    switch = set(re.findall(r'm\.(\w+)', clk[clk.index('source_sync'):clk.index('source_sync') + 3000])) - {'rise', 'fall'}
    rst = set(re.findall(r'&SignalStore::(\w+)', text('family_a/reset_bod/pass.cpp')))
    dbg = text('family_a/debug_port/pass.cpp')
    phases = (set(re.findall(r'm\.(\w+)', dbg)) | set(re.findall(r'&Vsim_top::(\w+)', dbg))) - {'rise', 'fall'}
    return {'clkctrl_osc_chains': chains, 'clkctrl_source_switch': switch, 'reset_source_syncs_main': rst,
            'reset_source_syncs_bundle': rst, 'dbg_phase_status_syncs': phases, 'dbg_phase_captures': phases}


def is_net(f):
    return f.startswith(('net:', 'netgrp:', 'NETS'))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else '2'
    dump = os.environ.get('PASS_ORDER_DUMP') or os.path.join(tempfile.mkdtemp(), 'steps.json')
    if not os.path.exists(dump):
        env = dict(os.environ, PASS_ORDER_DUMP=dump)
        subprocess.run([sys.executable, os.path.join(ROOT, 'scripts/family_a_pass_order.py'), build], env=env,
                       stdout=subprocess.DEVNULL, check=False)
    steps = json.load(open(dump))
    osc = oscillator_nets()
    compared = compared_signals()
    grouped = groups()
    tables = table_fields()

    funcs, order = {}, []
    for s in steps:
        parts = s['label'].split('/')
        if len(parts) > 1 and parts[1].startswith('if@'):
            key = '/'.join(parts[:2])
        else:
            key = '/'.join(p.split('@')[0] for p in parts[:3])
        reads, writes = set(s['reads']), set(s['writes'])
        for name, fields in tables.items():
            if '/' + name + '@' in s['label'] or s['label'].endswith('/' + name):
                reads |= fields | {'NETS'}
                writes |= fields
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
        p = key.split('/')
        return len(p) >= 3 and (p[1], p[2]) in grouped

    def checked(f):
        return (f.startswith('net:') and int(f[4:]) not in osc) or f in compared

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
    print('groups: %s' % ', '.join('%s/%s' % g for g in sorted(grouped)))
    print('oscillator nets: %s; compared: %s' % (sorted(osc), ', '.join(sorted(compared))))
    print('signals an oscillator edge may change outside the groups: %d' % len(may))
    for r, (key, m, w) in sorted(missing.items()):
        print('NOT COMPARED %s read by %s (may change: %s, written by %s)' % (r, key, m, w))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
