#!/usr/bin/env python3
"""What the ports' and the port multiplexer's steps of the family A pass read from the rest of the chip.

A report for the work on a pass in which the ports rest (activity.md, "The ports at rest: what a
pass without them needs, measured"): from the step dump of scripts/family_a_pass_order.py (PASS_ORDER_DUMP) it
names

  - the steps of the ports (functions defined in family_a/ports/ or family_a/port_mux/; a statement
    of the pass or of a block by the functions it calls, a block or row of the pass by its calls);
  - their inputs: the fields and nets they read that no step of theirs writes, or that another step
    writes too, and for each such field the steps outside the ports that write it (the writers a
    "ports at rest" bit would have to be cleared by, besides the host's writes and the frame's);
  - the fields both a step of the ports and another step write;
  - the statements of the pass that hold a call of the ports beside other modules' calls, so that a
    rest instance cannot leave them out whole;
  - what the steps outside the ports read of the ports' outputs (what a rest pass must leave
    standing).

    PASS_ORDER_DUMP=/tmp/x.json python3 scripts/family_a_pass_order.py
    python3 scripts/family_a_ports_inputs.py /tmp/x.json [--list]

It checks nothing (exit status 0 whenever the dump reads): the counts, and with --list every name.
"""
import collections, functools, json, os, re, sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
import family_a_osc_edge as osc_edge  # noqa: E402
PORT_FOLDERS = ('ports', 'port_mux')
# The schedule's own fields (edge copies, the driven-nets switch), as family_a_pass_order.py names them.
BOOKKEEPING = ('clk_net_prev', 'clk_net_prev2', 'clk_net_chg', 'clock_nets_driven')

_defs = {}


def definition_folder(name):
    """The folder (family_a/<folder>) of the file that defines Vsim_top::name, or None."""
    if not _defs:
        for ext in ('.cpp', '.h', '.inc'):
            for module in sorted(os.listdir(os.path.join(ROOT, 'family_a'))):
                d = os.path.join(ROOT, 'family_a', module)
                if not os.path.isdir(d):
                    continue
                for f in sorted(os.listdir(d)):
                    if not f.endswith(ext):
                        continue
                    src = open(os.path.join(d, f), encoding='utf-8').read()
                    for m in re.finditer(r'\bVsim_top::(\w+)\s*\(', src):
                        _defs.setdefault(m.group(1), module)
                    if f == 'members.inc':
                        # functions defined in line in a module's member list
                        for m in re.finditer(r'^\s*(?:[\w:<>,\s\*&]+\s)?(\w+)\([^;]*\)\s*(?:const\s*)?\{', src, re.M):
                            _defs.setdefault(m.group(1), module)
    return _defs.get(name)


BLOCK = re.compile(r'^(if|for|_combo__|_sequent__|_multiclk__)')
SKIP_CALLS = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'static_cast', 'rise', 'fall', 'rest_log',
              'record_block', 'log_block', 'gated', 'osc_leave_out', 'static_assert'}


def source_text(rel):
    return open(os.path.join(ROOT, rel), encoding='utf-8').read()


def statement_at(src, at):
    """The statement that begins at offset `at` (the oscillator-edge script's reading), or '' where none does."""
    try:
        return osc_edge.statement_at(src, at)
    except ValueError:
        return ''


def block_file(name):
    for rel in ('family_a/model/shared_blocks.cpp', 'family_a/model/pass_rows.cpp', 'family_a/model/schedule.cpp'):
        if re.search(r'\bVsim_top::%s\s*\(' % re.escape(name), source_text(rel)):
            return rel
    return None


def block_body(name):
    """The text of a block's or row's body (family_a/model), or ''."""
    rel = block_file(name)
    if not rel:
        return ''
    src = source_text(rel)
    m = re.search(r'\bVsim_top::%s\s*\([^)]*\)\s*\{' % re.escape(name), src)
    return statement_at(src, m.end() - 1) if m else ''


def expand_blocks(calls, depth=2):
    """The calls, with a block or row of the pass (defined in family_a/model) replaced by its calls."""
    out = []
    for c in calls:
        if depth and definition_folder(c) == 'model' and c.startswith(('_combo__', '_sequent__', '_multiclk__', 'pass_')):
            out += expand_blocks([d for d in re.findall(r'\b(\w+)\s*(?:<[^<>()]*>)?\s*\(', block_body(c))
                                  if d not in SKIP_CALLS], depth - 1)
        else:
            out.append(c)
    return out


@functools.lru_cache(maxsize=None)
def step_functions(label, site, top_site):
    """The functions a step calls at the level below the pass's blocks and rows: the function its label
    names, or for a statement of the pass or of a block the functions the statement calls."""
    parts = [p.split('@')[0] for p in label.split('/')[1:]]
    named = [p for p in parts if p and not BLOCK.match(p) and definition_folder(p) not in (None, 'model')]
    if named:
        return (named[0],)
    # a statement of the pass or of a block: its text from the line the label gives
    comps = label.split('/')
    m = re.match(r'(\w+)@(\d+)$', comps[-1])
    # the line is in the file of the function the last component names (a statement of the pass
    # itself, `if@N`, is in the pass's)
    owner = m.group(1) if m and m.group(1) not in ('if', 'for') else 'eval_pass'
    rel = 'family_a/model/schedule.cpp' if owner == 'eval_pass' else block_file(owner)
    st = ''
    if m and rel:
        lines = source_text(rel).split('\n')
        st = statement_at('\n'.join(lines[int(m.group(2)) - 1:]), 0)
    calls = expand_blocks([c for c in re.findall(r'\b(\w+)\s*(?:<[^<>()]*>)?\s*\(', st) if c not in SKIP_CALLS])
    calls = [c for c in calls if definition_folder(c) not in (None, 'model') or c.endswith('_runs')]
    return tuple(dict.fromkeys(c for c in calls if not c.endswith('_runs'))) or (parts[-1] if parts else label,)


def funcs_of(s):
    return step_functions(s['label'], s.get('site'), s.get('top_site'))


def step_function(s):
    """A step's name in the report: its function, or for a statement calling several, the statement's
    label (the list of its calls goes with the mixed statements)."""
    fs = funcs_of(s)
    return fs[0] if len(fs) == 1 else s['label'].split('/', 1)[1]


def is_port_step(s):
    return any(definition_folder(f) in PORT_FOLDERS for f in funcs_of(s))


def is_mixed_step(s):
    fs = funcs_of(s)
    return is_port_step(s) and any(definition_folder(f) not in PORT_FOLDERS for f in fs)


def is_net(f):
    return f.startswith(('net:', 'NETS', 'netgrp:', 'EDGE'))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    if not args:
        print(__doc__)
        return 2
    listing = '--list' in sys.argv
    steps = json.load(open(args[0]))
    # a statement that calls the ports beside other modules counts with the others: it is listed apart
    ports = [s for s in steps if is_port_step(s) and not is_mixed_step(s)]
    others = [s for s in steps if not is_port_step(s) or is_mixed_step(s)]
    p_reads, p_writes = set(), set()
    for s in ports:
        p_reads |= set(s['reads']) | set(s.get('body_reads', ()))
        p_writes |= set(s['writes'])
    writers = collections.defaultdict(set)
    o_reads = collections.defaultdict(set)
    for s in others:
        for f in s['writes']:
            writers[f].add(step_function(s))
        for f in set(s['reads']) | set(s.get('body_reads', ())):
            o_reads[f].add(step_function(s))
    inputs = sorted(f for f in p_reads if f not in p_writes or f in writers)
    nets = [f for f in inputs if is_net(f)]
    # by field (the bits of a packed array as the field), the schedule's own bookkeeping and the
    # members outside the store apart
    whole = collections.defaultdict(set)
    for f in inputs:
        if not is_net(f):
            whole[f.split('.[')[0]] |= writers.get(f, set())
    kept = sorted(f for f in whole if f.split('.')[0] in BOOKKEEPING or f.startswith('m_'))
    fields = sorted(f for f in whole if f not in kept)
    shared_out = sorted(f for f in p_writes if f in writers)
    outputs_read = sorted(f for f in p_writes if f in o_reads)
    mixed = sorted({(s['label'].split('/', 1)[1], ', '.join(funcs_of(s))) for s in steps if is_mixed_step(s)})
    port_functions = sorted({step_function(s) for s in ports})
    print('steps of the ports: %d in %d functions' % (len(ports), len(port_functions)))
    print('inputs: %d fields of the store, %d nets, %d of the schedule\'s own' % (len(fields), len(nets), len(kept)))
    print('fields written by the ports and by other steps: %d' % len(shared_out))
    print('outputs of the ports read by other steps: %d' % len(outputs_read))
    print('statements of the pass with the ports beside other modules: %d' % len(mixed))
    if not listing:
        return 0
    print('\nfunctions of the ports: %s' % ', '.join(port_functions))
    print('\ninput fields and the steps outside the ports that write them:')
    for f in fields:
        print('  %s: %s' % (f, ', '.join(sorted(whole[f])) or '(no step of the pass)'))
    print('\nthe schedule\'s own: %s' % ', '.join(kept))
    print('\ninput nets: %s' % ', '.join(nets))
    print('\nwritten by the ports and by other steps:')
    for f in shared_out:
        print('  %s: %s' % (f, ', '.join(sorted(writers[f]))))
    print('\noutputs of the ports read by other steps:')
    for f in outputs_read:
        print('  %s: %s' % (f, ', '.join(sorted(o_reads[f]))))
    print('\nstatements calling the ports beside other modules:')
    for label, fs in mixed:
        print('  %s: %s' % (label, fs))
    return 0


if __name__ == '__main__':
    sys.exit(main())
