#!/usr/bin/env python3
# Use: tools/fuzz-scores/fuzz.py [--host build/bin/vorantel] [--jobs N] [--minutes M] [--out DIR]
# Mutates seed scores (tests/engrave, tools/fuzz-scores/seeds and the inputs of the tables in
# tests/parser) and engraves them in batches, one host process per batch, each followed by a
# control score; flags signal deaths, hangs, internal errors, "Unfinished main input", messages
# without a location and a control score spoiled by the file before it.  Each finding is reduced
# to a small input, OUT/findings/KIND-HASH.vo (the unreduced one beside it as .orig.vo; .batch.vo
# when only the batch shows it).  `fuzz.py --check FILE` classifies one file.
import argparse
import hashlib
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
CONTROL = "\\score { \\new Staff { c'4 d' e' f' } \\layout { } }\n"

TOKEN = re.compile(r'''"(?:[^"\\]|\\.)*"?|\\[A-Za-z]+|\\.|#\{|#\}|<<|>>|--|__|[A-Za-z]+|\d+|\s+|.''',
                   re.S)
COMMANDS = ['\\relative', '\\repeat volta 2', '\\alternative', '\\markup', '\\markuplist', '\\with',
            '\\new Staff', '\\context', '\\score', '\\book', '\\bookpart', '\\header', '\\layout',
            '\\midi', '\\paper', '\\lyricmode', '\\addlyrics', '\\lyricsto', '\\chordmode',
            '\\figuremode', '\\drummode', '\\notemode', '\\override', '\\set', '\\unset', '\\revert',
            '\\tempo', '\\times', '\\tuplet', '\\partial', '\\bold', '\\italic', '\\etc', '\\default',
            '\\include', '\\version', '\\transpose', '\\once', '\\tweak', '\\change', '\\rest',
            '\\sequential', '\\simultaneous', '\\figures', '\\chords', '\\drums', '\\lyrics',
            '\\consists', '\\remove', '\\accepts', '\\type', '\\alias', '\\name', '\\description',
            '\\mark', '\\key', '\\time', '\\clef', '\\bar', '\\fixed', '\\grace', '\\foo', '\\<', '\\!',
            '\\>', '\\(', '\\)', '\\[', '\\]', '\\~', '\\"', '\\', '\\markup \\line', '\\score-lines']
SNIPPETS = ['{', '}', '<', '>', '<<', '>>', '"', '#', '$', '#{', '#}', '#(', ')', '(', "#'", '#`',
            '$(', '#(define x 1)', "#'(1 . 2)", '#:', '=', '.', ',', "'", '-', '_', '^', '~', '|', '*',
            '/', ':', '!', '?', '\\\\', '%{', '%}', '%', '\n', '--', '__', 'q', 'r', 's', 'R', 'c4',
            'x = ', 'Staff.', '#t', '#f', '##t', '#1.5', '#-1', '#1/0', '#"s"', '$#t', '#car', '#{ c #}',
            '#(begin #{ { c } #})', '$(make-music \'NoteEvent)', '#(ly:error "x")', 'c-.', 'c\\f',
            '<>', '{ }', '\\markup { }', '-\\markup', '^"x"', 'a.b', 'Staff.NoteHead.color', '\\new',
            '#*unspecified*', '#(values)', '#(values 1 2)', '#\'()', '$\'()', '#(make-moment 1 0)']
WEIRD = ['\x00', '\xff', '\ufeff', '\u00e9', '\U0001f3b5', '\r', '\t', '\x7f', '\u200b', '\ud7ff',
         '\x80', '\xc3']
NUMBERS = ['0', '00', '1', '3', '99999999999999999999999999', '4294967296', '2147483648', '-1',
           '1.5e308', '65536', '128', '1024', '999999999']


def tokens(text):
    return TOKEN.findall(text)


def mutate(text, rng, seeds):
    toks = tokens(text) or ['']
    for _ in range(rng.choice([1, 1, 1, 2, 3, 5])):
        toks = toks or ['']
        n = len(toks)
        i = rng.randrange(n)
        op = rng.randrange(14)
        if op == 0 and n > 1:
            del toks[i]
        elif op == 1:
            j = min(n, i + rng.randint(1, 8))
            toks[i:i] = toks[i:j]
        elif op == 2:
            j = rng.randrange(n)
            toks[i], toks[j] = toks[j], toks[i]
        elif op == 3:
            toks = toks[:i]
        elif op == 4:
            toks.insert(i, ' ' + rng.choice(COMMANDS) + ' ')
        elif op == 5:
            toks.insert(i, rng.choice(SNIPPETS))
        elif op == 6:
            toks.insert(i, rng.choice(WEIRD))
        elif op == 7:
            toks.insert(i, rng.choice(NUMBERS))
        elif op == 8:
            depth = rng.choice([50, 500, 5000, 20000])
            o, c = rng.choice([('{', '}'), ('<<', '>>'), ('\\markup {', '}'), ('#(', ')'),
                               ('\\new Staff {', '}'), ('\\relative {', '}'), ('$(', ')'),
                               ('#(begin #{ {', '} #})'), ('\\markup \\bold', ''), ('<', '>')])
            body = ' c ' if rng.random() < 0.7 else ''
            toks.insert(i, ' '.join([o] * depth) + body + ' '.join([c] * depth * (rng.random() < .8)))
        elif op == 9:
            other = tokens(rng.choice(seeds))
            k = rng.randrange(len(other) + 1)
            toks[i:i] = other[k:k + rng.randint(1, 30)]
        elif op == 10 and toks[i].strip():
            t = toks[i]
            toks[i] = t[:rng.randrange(len(t) + 1)] + t[rng.randrange(len(t) + 1):]
        elif op == 11:
            toks.insert(i, ' ' + ' '.join(rng.choice(['c', 'd\'4', 'e8.', 'r', '<c e>', 'q'])
                                          for _ in range(rng.choice([100, 3000]))) + ' ')
        elif op == 12:
            toks.insert(i, ' \\' + ''.join(rng.choice('abcdefghijklmnopqrstuvwxyzAZ-_')
                                           for _ in range(rng.randint(1, 12))) + ' ')
        else:
            toks.insert(i, ' ')
    return ''.join(toks)


LOC = re.compile(r'^\S+:\d+:\d+: ')
SEGMENT = re.compile(r"Processing `data:")
BAD_TEXT = [('programming-error', re.compile(r'programming error', re.I)),
            ('scm-error', re.compile(r'SCM ERROR|Backtrace|backtrace|Throw to key|In procedure|'
                                     r'Uncaught exception|ERROR: ')),
            ('unfinished-input', re.compile(r'Unfinished main input'))]


def segment_faults(seg):
    """Faults in the log of one file."""
    faults = []
    for name, pat in BAD_TEXT:
        m = pat.search(seg)
        if m:
            line = seg[seg.rfind('\n', 0, m.start()) + 1:].split('\n', 1)[0]
            faults.append((name, normalise(line)))
    after_guile = False
    quoted = 0  # a located message quotes its source line on the next two
    for line in seg.split('\n'):
        if LOC.match(line):
            quoted = 2
        elif quoted:
            quoted -= 1
            continue
        if re.search(r'(error|warning): ', line):
            # Guile's message (on one line or more) and a shown value continue
            # the located line before.
            located = LOC.match(line)
            if not located and not after_guile and 'This value was found' not in line:
                faults.append(('unlocated', normalise(line)))
            if located:
                after_guile = 'GUILE signaled an error' in line
    return faults


def normalise(line):
    line = re.sub(r'^\S+:\d+:\d+: ', '', line)
    line = re.sub(r'data:[0-9a-f]+\.vo', 'FILE', line)
    line = re.sub(r'`[^\']*\'', '`X\'', line)
    line = re.sub(r'"[^"]*"', '"X"', line)
    line = re.sub(r'\d+', 'N', line)
    line = re.sub(r'#<[^>]*>', '#<X>', line)
    return line[:120]


# The end of the campaign (seconds since the epoch), set in each worker:
# host runs, checks and reductions stop there.
DEADLINE = float('inf')


def left(timeout):
    """TIMEOUT, shortened to what the campaign has left (at least 1 s)."""
    return max(1.0, min(timeout, DEADLINE - time.time()))


def run_host(host, files, timeout, workdir):
    timeout = left(timeout)
    outdir = os.path.join(workdir, 'out')
    os.makedirs(outdir, exist_ok=True)
    for _ in range(30):  # the host may be relinked meanwhile
        if os.access(host, os.X_OK):
            break
        time.sleep(2)
    try:
        p = subprocess.run([host, '-o', outdir] + files, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=timeout, start_new_session=True)
        log, rc, hung = p.stdout.decode('utf-8', 'replace'), p.returncode, False
    except subprocess.TimeoutExpired as e:
        log, rc, hung = (e.stdout or b'').decode('utf-8', 'replace'), None, True
    for f in os.listdir(outdir):
        os.unlink(os.path.join(outdir, f))
    starts = [m.start() for m in SEGMENT.finditer(log)] + [len(log)]
    segs = [log[a:b] for a, b in zip(starts, starts[1:])]
    return segs, rc, hung, log


def check_batch(host, texts, timeout, workdir):
    """Engraves TEXTS, each followed by the control score; returns [(index, kind, detail)]."""
    files = []
    for k, t in enumerate(texts):
        for name, body in (('t%d.vo' % k, t), ('t%d-control.vo' % k, CONTROL)):
            path = os.path.join(workdir, name)
            with open(path, 'w', encoding='utf-8', errors='surrogateescape') as f:
                f.write(body)
            files.append(path)
    segs, rc, hung, log = run_host(host, files, timeout, workdir)
    # The host prints each file's log once the file is done: a dead run stops at the first
    # file without a complete log.
    done = len(segs)
    findings = []
    for k in range(len(texts)):
        if 2 * k >= done:
            break
        for kind, detail in segment_faults(segs[2 * k]):
            findings.append((k, kind, detail))
        m = 2 * k + 1 < done and re.search(r'^.*(error|warning): .*$', segs[2 * k + 1], re.M)
        if m:
            findings.append((k, 'spoiled', normalise(m.group(0))))
    if hung or (rc is not None and rc < 0):
        k = min(done // 2, len(texts) - 1)
        kind = 'timeout' if hung else 'signal'
        detail = 'hang' if hung else signal.Signals(-rc).name
        findings.append((k, kind, detail))
    check_batch.log = log
    return findings


def classify(host, text, timeout, workdir):
    return {(kind, detail) for _, kind, detail in check_batch(host, [text], timeout, workdir)}


def reduce(host, text, finding, timeout, workdir, budget=90):
    """Greedy delta reduction over tokens, then characters, keeping FINDING, for BUDGET seconds."""
    kind, detail = finding
    stop = min(time.time() + budget, DEADLINE)
    if kind == 'timeout':
        timeout = min(timeout, 5)

    def keeps(candidate):
        if time.time() > stop:
            return False
        if kind in ('signal', 'timeout'):
            return any(k == kind for k, _ in classify(host, candidate, timeout, workdir))
        return finding in classify(host, candidate, timeout, workdir)

    for unit in ('tok', 'char'):
        parts = tokens(text) if unit == 'tok' else list(text)
        chunk = max(1, len(parts) // 2)
        while chunk >= 1:
            i, changed = 0, False
            while i < len(parts):
                cand = parts[:i] + parts[i + chunk:]
                if cand and keeps(''.join(cand)):
                    parts, changed = cand, True
                else:
                    i += chunk
            if not changed:
                chunk //= 2
        text = ''.join(parts)
    return text


def load_seeds():
    seeds = []
    for d in ('tests/engrave', 'tools/fuzz-scores/seeds'):
        for f in sorted(os.listdir(os.path.join(ROOT, d))):
            if f.endswith('.vo'):
                with open(os.path.join(ROOT, d, f), encoding='utf-8') as fh:
                    seeds.append(''.join(l for l in fh if not l.startswith('%%')))
    # The inputs of the parser's case tables: the first C string of a row.
    row = re.compile(r'^\s*\{\s*"((?:[^"\\]|\\.)*)"', re.M)
    pdir = os.path.join(ROOT, 'tests/parser')
    for f in sorted(os.listdir(pdir)):
        if f.endswith('.cc'):
            with open(os.path.join(pdir, f), encoding='utf-8') as fh:
                for m in row.finditer(fh.read()):
                    try:
                        seeds.append(bytes(m.group(1), 'utf-8').decode('unicode_escape'))
                    except UnicodeDecodeError:
                        pass
    return seeds


def save(out, name, text):
    with open(os.path.join(out, name), 'w', encoding='utf-8', errors='surrogateescape') as f:
        f.write(text)


def worker(args):
    global DEADLINE
    host, seed_no, deadline, batch, timeout, out = args
    DEADLINE = deadline
    rng = random.Random(seed_no)
    seeds = load_seeds()
    found = []
    seen = set()
    with tempfile.TemporaryDirectory(prefix='vo-fuzz-') as workdir:
        runs = 0
        while time.time() < deadline:
            texts = [mutate(rng.choice(seeds), rng, seeds) for _ in range(batch)]
            runs += 1
            findings = check_batch(host, texts, timeout, workdir)
            batch_log = check_batch.log
            for k, kind, detail in findings:
                if (kind, detail) in seen:
                    continue
                seen.add((kind, detail))
                text = texts[k]
                name = '%s-%s' % (kind, hashlib.sha1(detail.encode()).hexdigest()[:8])
                save(out, name + '.orig.vo', text)
                if time.time() >= deadline:
                    # No time to check or reduce: the text is kept as found.
                    found.append((kind, detail, text, text))
                    continue
                if (kind, detail) not in classify(host, text, timeout, workdir) \
                        and kind not in ('signal', 'timeout'):
                    # Needs an earlier file of the batch.
                    save(out, name + '.batch.vo', '\n%%%% next file\n'.join(texts[:k + 1]))
                    save(out, name + '.batch.log', batch_log)
                    found.append((kind, detail, text, text))
                    continue
                small = reduce(host, text, (kind, detail), timeout, workdir)
                save(out, name + '.vo', small)
                found.append((kind, detail, small, text))
    return found, runs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--host', default=os.path.join(ROOT, 'build/bin/vorantel'))
    ap.add_argument('--jobs', type=int, default=os.cpu_count())
    ap.add_argument('--minutes', type=float, default=10)
    ap.add_argument('--batch', type=int, default=20)
    ap.add_argument('--timeout', type=float, default=20)
    ap.add_argument('--out', default='fuzz-out')
    ap.add_argument('--seed', type=int, default=int(time.time()))
    ap.add_argument('--check', metavar='FILE')
    a = ap.parse_args()
    if a.check:
        with open(a.check, encoding='utf-8', errors='surrogateescape') as f:
            text = f.read()
        with tempfile.TemporaryDirectory(prefix='vo-fuzz-') as workdir:
            for kind, detail in sorted(classify(a.host, text, a.timeout, workdir)):
                print(kind, detail)
        return
    deadline = time.time() + a.minutes * 60
    out = os.path.join(a.out, 'findings')
    os.makedirs(out, exist_ok=True)
    jobs = [(a.host, a.seed + j, deadline, a.batch, a.timeout, out) for j in range(a.jobs)]
    by_kind = {}
    total = 0
    with ProcessPoolExecutor(a.jobs) as pool:
        for found, runs in pool.map(worker, jobs):
            total += runs
            for kind, detail, small, orig in found:
                key = (kind, detail)
                if key not in by_kind or len(small) < len(by_kind[key][0]):
                    by_kind[key] = (small, orig)
    for (kind, detail), (small, orig) in sorted(by_kind.items()):
        name = '%s-%s' % (kind, hashlib.sha1(detail.encode()).hexdigest()[:8])
        save(out, name + '.vo', small)
        print('%-18s %-60s %r' % (kind, detail[:60], small[:100]))
    print('%d batches, %d distinct findings in %s' % (total, len(by_kind), out))


if __name__ == '__main__':
    main()
