#!/usr/bin/env python3
"""The generated lists' inputs: recorded by their generators, checked against the tree without them.

The list generators (scripts/family_a_osc_edge.py with scripts/family_a_pass_order.py, and
scripts/family_b_pass_order.py) need clang++ and minutes; the check here needs neither. A generator
records every file of the project it reads while it runs: the files it opens itself, the files clang
opened for it (its dependency output), the listings of the directories it walks for sources, and the
scripts it runs as (the generator and the modules it imports). When it writes its lists it writes a
manifest beside them (INPUTS_NAME in the lists' directory): each input's sha256 and its path from the
project root, and each list it wrote with the sha256 of its text. The lists carry no digest of their
own: a change of an input that leaves their text as it was rewrites the manifest alone, so the
sources that include the lists are not rebuilt for it.

    python3 scripts/generated_lists.py      # exit status 1 when a list is stale or was edited

recomputes each input's sha256 from the tree and fails naming the stale list, the inputs that
differ and the command that regenerates it. The digests hold file bytes only and project-relative
paths, so they agree across machines; a change of any input, a comment too, asks for a rerun. The
lists themselves are no input (the sources that include them are parsed with them): their text is
checked against the manifest instead, so a list edited by hand fails as well.
"""
import builtins, hashlib, json, os, subprocess, sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INPUTS_NAME = 'generated_lists.inputs'
# Each manifest and the command that rewrites it and its lists.
MANIFESTS = {
    'family_a/model/' + INPUTS_NAME: 'python3 scripts/family_a_osc_edge.py --write',
    'family_b/model/' + INPUTS_NAME: 'python3 scripts/family_b_pass_order.py --write',
}


def sha(data):
    return hashlib.sha256(data).hexdigest()


def rel_path(path):
    """A path's form from the project root, or None for a path outside the project."""
    rel = os.path.relpath(os.path.abspath(os.path.join(ROOT, path)), ROOT)
    return None if rel == '..' or rel.startswith('..' + os.sep) else rel.replace(os.sep, '/')


def file_digest(rel):
    try:
        with _open(os.path.join(ROOT, rel), 'rb') as fh:
            return sha(fh.read())
    except OSError:
        return 'missing'


def listing_digest(rel):
    """A directory's entry: the sha256 of its sorted names, one a line (a manifest that lies there is
    no name the generator read)."""
    try:
        names = sorted(n for n in _listdir(os.path.join(ROOT, rel)) if n != INPUTS_NAME)
        return sha(''.join(n + '\n' for n in names).encode())
    except OSError:
        return 'missing'


def entry_digest(path):
    return listing_digest(path[:-1]) if path.endswith('/') else file_digest(path)


_open, _listdir = builtins.open, os.listdir


class Reads:
    """The project files and directory listings a generator reads, each with its sha256 as read.
    `start()` records what the script opens and lists; clang's dependency files add what it read."""

    def __init__(self):
        self.entries = {}  # path ('dir/' for a listing) -> sha256 when read
        self.ignored = set()

    def start(self):
        def tracked_open(file, mode='r', *a, **k):
            if isinstance(file, (str, bytes, os.PathLike)) and not any(c in mode for c in 'wax+'):
                self.add_file(os.fsdecode(file))
            return _open(file, mode, *a, **k)

        def tracked_listdir(path='.'):
            if isinstance(path, (str, bytes, os.PathLike)):
                self.add_dir(os.fsdecode(path))
            return _listdir(path)
        builtins.open, os.listdir = tracked_open, tracked_listdir
        return self

    def ignore(self, path):
        """A file outside the inputs that may lie in the project (a step dump, a kept syntax tree)."""
        rel = rel_path(os.fsdecode(path))
        if rel:
            self.ignored.add(rel)
            for p in [p for p in self.entries if self.is_ignored(p)]:
                del self.entries[p]

    def is_ignored(self, rel):
        return any(rel == i or rel.startswith(i + '/') for i in self.ignored)

    def add_file(self, path):
        rel = rel_path(path)
        if (rel and rel not in self.entries and not self.is_ignored(rel)
                and os.path.isfile(os.path.join(ROOT, rel))):
            self.entries[rel] = file_digest(rel)

    def add_dir(self, path):
        rel = rel_path(path)
        if rel and rel + '/' not in self.entries and not self.is_ignored(rel):
            self.entries[rel + '/'] = listing_digest(rel)

    def add_deps(self, dep_file, cwd=ROOT):
        """The files a compiler's dependency output (`-MMD -MF dep_file`) names, inside the project."""
        with _open(dep_file) as fh:
            text = fh.read().replace('\\\n', ' ')
        for line in text.splitlines():
            if ':' not in line:
                continue
            for p in line.split(':', 1)[1].split():
                self.add_file(os.path.join(cwd, p))

    def add_scripts(self):
        """The running script and the project modules it imported."""
        for m in list(sys.modules.values()):
            f = getattr(m, '__file__', None)
            if f and f.endswith('.py'):
                self.add_file(f)

    def merge(self, entries):
        for k, v in entries.items():
            self.entries.setdefault(k, v)

    def save(self, path):
        with _open(path, 'w') as fh:
            json.dump(self.entries, fh, indent=0, sort_keys=True)

    def load(self, path):
        with _open(path) as fh:
            self.merge(json.load(fh))


READS = Reads()
_tracking = []


def clang_syntax_tree(rel, out, build_macro, namespace):
    """clang's JSON syntax tree of one source (`rel`, from the project root), its declarations in
    `namespace` alone, written to `out`, the family's build macro defined as given. The project files
    clang read for it are recorded with their digests as read in `out`.inputs (a kept tree brings
    them along); returns those reads."""
    with open(out, 'w') as fh:
        subprocess.run(['clang++', '-std=c++17', '-D' + build_macro, '-DVL_TIME_CONTEXT', '-DVM_SC=0',
                        '-DVM_TRACE=0', '-I.', '-isystem', '/usr/share/verilator/include', '-isystem',
                        '/usr/share/verilator/include/vltstd', '-fsyntax-only', '-MMD', '-MF', out + '.d',
                        '-Xclang', '-ast-dump=json', '-Xclang', '-ast-dump-filter=%s::' % namespace, rel],
                       cwd=ROOT, stdout=fh, check=True)
    deps = Reads()
    deps.add_deps(out + '.d')
    deps.save(out + '.inputs')
    return deps


def track():
    """The reads of this run, recorded from the first call on (a generator calls it before it reads
    anything; a module it imports shares them)."""
    if not _tracking:
        READS.start()
        _tracking.append(True)
    READS.add_scripts()  # as they run (a script changed during the run is then seen as stale)
    return READS


def input_lines(entries):
    return ''.join('%s  %s\n' % (d, p) for p, d in sorted(entries.items()))


def stale_reads(reads, outputs):
    """Inputs whose bytes in the tree differ from what the generator read (a step dump or syntax tree
    older than the sources): the lists would carry a digest they do not follow."""
    return sorted(p for p, d in reads.entries.items() if p not in outputs and entry_digest(p) != d)


def write_lists(manifest, bodies, reads):
    """Writes each list (path -> text) and the manifest (the lists' and their inputs' digests). The
    lists carry no digest of their own: a change of an input that leaves a list's text as it was
    then rewrites the manifest alone, and rebuilds nothing. The lists themselves are no input. Returns the inputs that changed while the generator ran (then nothing
    is written)."""
    reads.add_scripts()
    entries = {p: d for p, d in reads.entries.items() if p not in bodies and p != manifest}
    changed = stale_reads(reads, set(bodies) | {manifest})
    if changed:
        return changed
    out = ['# The inputs of the lists below: each file\'s sha256 and its path from the project root (for a',
           '# directory, the sha256 of its sorted names, one a line; the path ends in /). Written with them',
           '# by: %s. Do not edit.' % MANIFESTS.get(manifest, 'the generator')]
    for rel, body in sorted(bodies.items()):
        write_if_changed(rel, body)
        out.append('list %s  %s' % (sha(body.encode()), rel))
    write_if_changed(manifest, '\n'.join(out) + '\n' + input_lines(entries))
    return []


def write_if_changed(rel, text):
    """Writes a file unless it holds the text already (a rewrite would rebuild what includes it)."""
    path = os.path.join(ROOT, rel)
    if os.path.exists(path):
        with _open(path) as fh:
            if fh.read() == text:
                return
    with _open(path, 'w') as fh:
        fh.write(text)


def check_manifest(manifest, command):
    """Lines naming each stale or edited list of a manifest; none when all are current."""
    path = os.path.join(ROOT, manifest)
    if not os.path.exists(path):
        return ['%s is missing: run %s' % (manifest, command)]
    lists, entries = [], {}
    for line in _open(path).read().splitlines():
        if not line or line.startswith('#'):
            continue
        d, p = line.split('  ', 1)
        if d.startswith('list '):
            lists.append((d[5:], p))
        else:
            entries[p] = d
    now = {p: entry_digest(p) for p in entries}
    changed = sorted(p for p in entries if now[p] != entries[p])
    problems = []
    for body_sha, rel in lists:
        try:
            text = _open(os.path.join(ROOT, rel)).read()
        except OSError:
            problems.append('STALE %s: missing; run %s' % (rel, command))
            continue
        if changed:
            problems.append('STALE %s: its inputs changed since it was generated (%s); run %s' % (
                rel, ', '.join(changed[:8]) + (' and %d more' % (len(changed) - 8) if len(changed) > 8 else ''),
                command))
        elif sha(text.encode()) != body_sha:
            problems.append('EDITED %s: its text is not what the generator wrote; run %s' % (rel, command))
    return problems


def main():
    problems = []
    for manifest, command in sorted(MANIFESTS.items()):
        problems += check_manifest(manifest, command)
    for p in problems:
        print(p)
    if not problems:
        print('generated lists current: %s' % ', '.join(sorted(MANIFESTS)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
