#!/usr/bin/env python3
# Use: tools/fuzz-scores/fuzz.py [--host build/bin/vorantel] [--jobs N] [--minutes M] [--out DIR]
# Mutates seed scores (tests/engrave, tools/fuzz-scores/seeds and the inputs of the tables in
# tests/parser) and engraves them in batches, one host process per batch, each followed by a
# control score; flags signal deaths, hangs, internal errors, "Unfinished main input", messages
# without a location and a control score spoiled by the file before it.  Each finding is reduced
# to a small input, OUT/findings/KIND-HASH.vo (the unreduced one beside it as .orig.vo; .batch.vo
# when only the batch shows it).  `fuzz.py --check FILE` classifies one file.
# `--known FILE` (repeatable) names kinds already known: one Python regex a line, searched in
# "KIND DETAIL" ('#' starts a comment line); those are counted but neither reduced nor saved.
# The run ends with a summary of all findings, also written to OUT/summary.txt, and the new
# ones' lines as regexes to OUT/new-known.txt, a --known file for the next run.
import argparse
import hashlib
import os
import random
import resource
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
# Layout attacks: numeric properties of grobs, contexts and the paper with values out of
# range or of the wrong type, wide and deep scores, extreme durations and tuplets, and the
# data layer's commands with wrong arguments.
BAD_VALUES = ['#0', '#-1', '#-1e6', '#1e6', '#1e300', '#-1e300', '#+inf.0', '#-inf.0', '#+nan.0',
              '#1/3', '#"x"', "#'x", '##t', "#'()", "#'(1 . 2)", "#'(+inf.0 . -inf.0)",
              "#'(+nan.0 . 1)", "#'(1 2 3)", '#(vector 1 2)', '#car', '#(make-moment 1 3)',
              "#'(-1e300 . 1e300)", '#0.0001', '#-0.0', '#99999999999999999999']
GROB_PROPS = [
    ('StaffSymbol', 'staff-space'), ('StaffSymbol', 'line-count'), ('StaffSymbol', 'thickness'),
    ('StaffSymbol', 'line-positions'), ('StaffSymbol', 'width'), ('NoteHead', 'font-size'),
    ('Stem', 'length'), ('Stem', 'thickness'), ('Stem', 'direction'), ('Beam', 'positions'),
    ('Beam', 'beam-thickness'), ('Beam', 'gap'), ('Slur', 'thickness'), ('Slur', 'height-limit'),
    ('Slur', 'ratio'), ('Tie', 'thickness'), ('Script', 'padding'), ('TextScript', 'padding'),
    ('TextScript', 'font-size'), ('Accidental', 'font-size'), ('Clef', 'staff-position'),
    ('BarLine', 'hair-thickness'), ('BarLine', 'kern'), ('BarNumber', 'break-visibility'),
    ('DynamicText', 'X-offset'), ('Hairpin', 'height'), ('Hairpin', 'minimum-length'),
    ('TupletBracket', 'padding'), ('TupletBracket', 'shorten-pair'), ('TupletNumber', 'font-size'),
    ('VerticalAxisGroup', 'staff-staff-spacing'), ('VerticalAxisGroup', 'minimum-Y-extent'),
    ('SpacingSpanner', 'spacing-increment'), ('SpacingSpanner', 'shortest-duration-space'),
    ('NoteSpacing', 'stem-spacing-correction'), ('SeparationItem', 'padding'),
    ('Dots', 'dot-count'), ('Rest', 'staff-position'), ('MultiMeasureRest', 'minimum-length'),
    ('StaffGrouper', 'staff-staff-spacing'), ('System', 'outside-staff-padding'),
    ('NoteColumn', 'horizontal-shift'), ('Fingering', 'padding'), ('Arpeggio', 'positions'),
    ('Glissando', 'thickness'), ('TextSpanner', 'dash-period'), ('Tie', 'dash-definition'),
    ('Stem', 'stroke-style'), ('Flag', 'font-size'), ('RehearsalMark', 'outside-staff-priority'),
]
DISTANCE_KEYS = ['basic-distance', 'minimum-distance', 'padding', 'stretchability']
CONTEXT_PROPS = ['fontSize', 'baseMoment', 'measureLength', 'beatStructure', 'currentBarNumber',
                 'midiInstrument', 'midiMinimumVolume', 'midiMaximumVolume', 'tempoWholesPerMinute',
                 'timeSignatureFraction', 'middleCPosition', 'clefPosition', 'keyAlterations',
                 'tupletSpannerDuration', 'graceSettings', 'autoBeaming', 'barNumberVisibility',
                 'instrumentName', 'minimumFret', 'dynamicAbsoluteVolumeFunction',
                 'midiChannelMapping', 'stringTunings', 'melismaBusyProperties',
                 'alternativeNumberingStyle']
PAPER_VARS = ['line-width', 'paper-height', 'paper-width', 'top-margin', 'bottom-margin',
              'left-margin', 'right-margin', 'indent', 'short-indent', 'system-count',
              'page-count', 'systems-per-page', 'max-systems-per-page', 'min-systems-per-page',
              'ragged-right', 'ragged-last', 'ragged-bottom', 'horizontal-shift',
              'first-page-number', 'page-spacing-weight', 'system-system-spacing',
              'score-system-spacing', 'markup-system-spacing', 'top-system-spacing',
              'last-bottom-spacing', 'blank-page-penalty', 'page-breaking']
# The long ones only in safe mode, which bounds them; without it they are the user's business.
LONG_DURATIONS = ['1*16000', '1*1000000', '\\maxima*999', '4*99999/3']
DURATIONS = ['128', '256', '1024', '2048', '64...', '\\breve', '\\longa',
             '\\maxima', '4*0', '4*1/99999', '4*-1', '8*3/7', '4*99/3',
             '1*1/1000000']


def data_commands():
    """Names the data layer defines at top level, to be called with wrong arguments."""
    names = set()
    d = os.path.join(ROOT, 'data/vo')
    for f in sorted(os.listdir(d)):
        if f.endswith('.vo'):
            with open(os.path.join(d, f), encoding='utf-8') as fh:
                names.update(re.findall(r'^([a-zA-Z]+) *=', fh.read(), re.M))
    return sorted(names)


DATA_COMMANDS = data_commands()
WRONG_ARGS = ['', 'c', '4', '#-1', '#+nan.0', '"x"', '\\markup x', '{ }', '<<>>', "#'x", '##f',
              '#1e300', '3/0', '0/0', '-1/4', '99999/1', 'c d e', '\\default', '#(list)', 'Staff',
              'Staff.NoteHead', '#"sine"', '\\major', 'q', "#'(1 2 . 3)", '"volta" 0',
              '"unfold" -1']


def layout_attack(rng):
    """A fragment of layout mischief, in music position."""
    op = rng.randrange(9)
    if op == 0:
        g, p = rng.choice(GROB_PROPS)
        return ' %s\\override %s%s.%s = %s ' % (rng.choice(['', '\\once ']),
                                                rng.choice(['', 'Staff.', 'Score.']), g, p,
                                                rng.choice(BAD_VALUES))
    if op == 1:
        g, p = rng.choice(GROB_PROPS)
        return ' \\tweak %s %s c\'4 ' % (p, rng.choice(BAD_VALUES))
    if op == 2:
        return ' \\set %s%s = %s ' % (rng.choice(['', 'Staff.', 'Score.']),
                                      rng.choice(CONTEXT_PROPS), rng.choice(BAD_VALUES))
    if op == 3:
        return ' \\override VerticalAxisGroup.staff-staff-spacing.%s = %s ' % (
            rng.choice(DISTANCE_KEYS), rng.choice(BAD_VALUES))
    if op == 4:
        return ' c%s ' % rng.choice(DURATIONS + LONG_DURATIONS * SAFE)
    if op == 5:
        # 1/9999 stretches its music 9999 times: safe mode only.
        n, d = rng.choice([(3, 2), (9999, 1), (0, 1), (1, 0), (-1, 2), (7, 5)]
                          + [(1, 9999)] * SAFE)
        depth = rng.choice([1, 3, 30])
        return ' ' + '\\tuplet %d/%d { ' % (n, d) * depth + 'c8 d e ' + '} ' * depth
    if op == 6:
        # Without safe mode the music stays short: a repeat nest's length is
        # the product of its counts, and its layout work grows with it (a
        # percent nest of 99 by 99 lays out 2,450 bars), which is the user's
        # business there.
        depth = rng.choice([2, 5, 12] if SAFE else [1, 2, 3, 12])
        kind = rng.choice(['unfold', 'volta', 'percent', 'tremolo', 'segno'])
        count = rng.choice([0, 1, 2, 9, 99, -1] if SAFE or depth < 2 else
                           [0, 1, 2, 9, -1] if depth < 3 else [0, 1, 2, -1])
        return ' ' + ('\\repeat %s %d { ' % (kind, count)) * depth + 'c4 ' + '} ' * depth
    if op == 7:
        return ' \\%s %s ' % (rng.choice(DATA_COMMANDS),
                              ' '.join(rng.choice(WRONG_ARGS) for _ in range(rng.randint(0, 3))))
    voices = rng.choice([2, 8, 40])
    return ' << ' + ' \\\\ '.join('{ c\'%s d e }' % rng.choice(['4', '1*3', '16'])
                                  for _ in range(voices)) + ' >> '


def layout_score(rng):
    """A whole score built to attack layout: staves, paper and layout settings."""
    staves = rng.choice([1, 1, 2, 5, 40] + [300] * SAFE)
    music = []
    for _ in range(staves):
        body = ' '.join(layout_attack(rng) if rng.random() < 0.3 else
                        rng.choice(["c'4", 'd8 e', '<c e g>2', 'r4', "g''16 a b c", 'R1', 's4'])
                        for _ in range(rng.choice([4, 16, 60])))
        music.append(' \\new Staff { %s } ' % body)
    paper = ' '.join('%s = %s' % (rng.choice(PAPER_VARS), rng.choice(BAD_VALUES))
                     for _ in range(rng.randint(0, 3)))
    layout = ''
    if rng.random() < 0.5:
        layout += ' %s = %s' % (rng.choice(PAPER_VARS), rng.choice(BAD_VALUES))
    if rng.random() < 0.4:
        g, p = rng.choice(GROB_PROPS)
        layout += ' \\context { \\%s \\override %s.%s = %s } ' % (
            rng.choice(['Staff', 'Score', 'Voice']), g, p, rng.choice(BAD_VALUES))
    return ('\\paper { %s }\n\\score { << %s >> \\layout { %s } %s }\n'
            % (paper, ''.join(music), layout, '\\midi { }' if rng.random() < 0.3 else ''))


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
        op = rng.randrange(17)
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
        elif op in (14, 15):
            toks.insert(i, layout_attack(rng))
        else:
            toks.insert(i, ' ')
    return ''.join(toks)


LOC = re.compile(r'^\S+:\d+:\d+: ')
# Messages about a whole page, which no place of the input causes alone, and
# those given without a place by design: more than 16 MIDI channels, an
# articulation type that no script definition names.
PAGE_MESSAGES = re.compile(r'compressing over-full page|page -?\d+ has been compressed|'
                           r'ragged-bottom was specified, but page must be compressed|'
                           r'MIDI channel wrapped around|remapping modulo 16|'
                           r'do not know how to interpret articulation:|warning:  scheme encoding: ')
SEGMENT = re.compile(r"^Processing `", re.M)
BAD_TEXT = [('sanitizer', re.compile(r'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|'
                                     r'runtime error: ')),
            ('programming-error', re.compile(r'programming error', re.I)),
            ('scm-error', re.compile(r'SCM ERROR|Backtrace|backtrace|Throw to key|In procedure|'
                                     r'Uncaught exception|ERROR: ')),
            ('unfinished-input', re.compile(r'Unfinished main input'))]


# Programming errors that the system gives for such input by design: a
# footnote music of another type and a script of no known articulation
# (located), a grob name with no definition (the factory's, without a
# place; a system start delimiter can name one), a footnote numbering
# function that gives no markup, a note head of no symmetric glyph whose
# stem has no direction.
BY_DESIGN = re.compile(r'^(\S+:\d+:\d+: )?programming error: (Must be footnote-event\.|'
                       r'script direction not yet known|'
                       r'Your numbering function needs to return a stencil\.|'
                       r'must have stem dir for note head|'
                       r'No grob definition found for `[^\n]*)\n(\S+:\d+:\d+: )?'
                       r'(continuing, cross fingers\n)?', re.M)


def segment_faults(seg):
    """Faults in the log of one file."""
    faults = []
    seg = BY_DESIGN.sub('', seg)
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
            if not located and not after_guile and 'This value was found' not in line \
                    and not PAGE_MESSAGES.search(line):
                faults.append(('unlocated', normalise(line)))
            if located:
                after_guile = 'GUILE signaled an error' in line
    return faults


def normalise(line):
    line = re.sub(r'^\S+:\d+:\d+: ', '', line)
    line = re.sub(r'data:[0-9a-f]+\.vo|\S*vo-fuzz-[^/\s]*/t\d+(-control)?\.vo', 'FILE', line)
    line = re.sub(r'`[^\']*\'', '`X\'', line)
    line = re.sub(r'"[^"]*"', '"X"', line)
    line = re.sub(r'\d+', 'N', line)
    # Octave marks: one kind for any octave of a pitch.
    line = re.sub(r"\b([a-g](?:is|es|s)*)[',]+", r"\1'", line)
    line = re.sub(r'#<[^>]*>', '#<X>', line)
    return line[:120]


# The end of the campaign (seconds since the epoch), set in each worker:
# host runs, checks and reductions stop there.
DEADLINE = float('inf')


def left(timeout):
    """TIMEOUT, shortened to what the campaign has left (at least 1 s)."""
    return max(1.0, min(timeout, DEADLINE - time.time()))


# Address space of one host run in bytes (0: unlimited; a sanitizer build needs that).
MEMORY = 0
# Whether the batch runs in safe mode, whose limits bound each file.
SAFE = False
SAFE_ENV = {'VORANTEL_INIT_SAFE': '#t'}
# The time limit (30 s) and the start, with room for a loaded machine.
SAFE_SECONDS = 90


def limit_memory():
    os.nice(10)
    if MEMORY:
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))


def run_host(host, files, timeout, workdir):
    if SAFE:
        timeout = max(timeout, SAFE_SECONDS * len(files))
    wanted, timeout = timeout, left(timeout)
    run_host.cut = False
    env = dict(os.environ, **SAFE_ENV) if SAFE else None
    outdir = os.path.join(workdir, 'out')
    os.makedirs(outdir, exist_ok=True)
    for _ in range(30):  # the host may be relinked meanwhile
        if os.access(host, os.X_OK):
            break
        time.sleep(2)
    for attempt in range(30):
        try:
            p = subprocess.run([host, '-o', outdir] + files, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, timeout=timeout,
                               start_new_session=True, preexec_fn=limit_memory, env=env)
            log, rc, hung = p.stdout.decode('utf-8', 'replace'), p.returncode, False
            break
        except subprocess.TimeoutExpired as e:
            # A run cut short by the campaign's end is no hang: its files
            # are left unjudged.
            log, rc, hung = (e.stdout or b'').decode('utf-8', 'replace'), None, timeout >= wanted
            run_host.cut = not hung
            break
        except OSError:
            # Being relinked: try again.
            time.sleep(2)
    else:
        raise RuntimeError('cannot run ' + host)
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
        out_of_memory = not hung and MEMORY and -rc in (signal.SIGABRT, signal.SIGSEGV)
        if (hung or out_of_memory) and not SAFE and bounded_in_safe_mode(
                host, files[2 * k], workdir):
            # Long music, or more memory than a run has: without safe mode the
            # user's business.
            detail += '; bounded in safe mode'
        if not run_host.cut:
            findings.append((k, kind, detail))
    check_batch.log = log
    return findings


def bounded_in_safe_mode(host, path, workdir):
    """Whether PATH, alone in safe mode, ends within its limits: at one of
    them, or done before (a score only slow, as under the sanitizers)."""
    global SAFE
    saved, SAFE = SAFE, True
    try:
        _, rc, hung, log = run_host(host, [path], SAFE_SECONDS, workdir)
    finally:
        SAFE = saved
    return not hung and rc is not None and rc >= 0


def check_texts(host, texts, timeout, workdir):
    """check_batch, but a batch that ran out of time on a file that ends in time alone was
    only slow (a load of long files): that file is checked alone and the rest anew."""
    findings = check_batch(host, texts, timeout, workdir)
    log = check_batch.log
    hung = [k for k, kind, _ in findings if kind == 'timeout']
    if hung:
        k = hung[0]
        alone = check_batch(host, [texts[k]], timeout, workdir)
        if not any(kind == 'timeout' for _, kind, _ in alone):
            findings = [f for f in findings if f[0] < k] + [(k, kind, d) for _, kind, d in alone]
            rest = check_texts(host, texts[k + 1:], timeout, workdir) if k + 1 < len(texts) else []
            findings += [(k + 1 + j, kind, d) for j, kind, d in rest]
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
                # Out of time: each further candidate costs the length of a
                # large text for nothing.
                if time.time() > stop:
                    return ''.join(parts)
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


def load_known(paths):
    """The regexes of the --known files, each with its text."""
    known = []
    for path in paths:
        with open(path, encoding='utf-8') as f:
            for line in f:
                line = line.rstrip('\n')
                if line.strip() and not line.lstrip().startswith('#'):
                    known.append((line, re.compile(line)))
    return known


def known_as(known, kind, detail):
    """The text of the first known regex that matches the finding, or None."""
    for text, pat in known:
        if pat.search('%s %s' % (kind, detail)):
            return text
    return None


def worker(args):
    global DEADLINE, MEMORY, SAFE
    host, seed_no, deadline, batch, timeout, out, memory, safe_share, known = args
    DEADLINE, MEMORY = deadline, memory
    start = time.time()
    rng = random.Random(seed_no)
    seeds = load_seeds()
    found = []
    seen = set()
    hits = {}  # (kind, detail): inputs that showed it
    with tempfile.TemporaryDirectory(prefix='vo-fuzz-') as workdir:
        runs = inputs = 0
        while time.time() < deadline:
            # Safe batches are small: each file may take up to the time limit.
            SAFE = rng.random() < safe_share
            n = max(1, batch // 5) if SAFE else batch
            inputs += n
            # Half the inputs are layout scores, some of them left whole.
            texts = []
            for _ in range(n):
                r = rng.random()
                if r < 0.2:
                    texts.append(layout_score(rng))
                elif r < 0.5:
                    texts.append(mutate(layout_score(rng), rng, seeds))
                else:
                    texts.append(mutate(rng.choice(seeds), rng, seeds))
            runs += 1
            findings = check_texts(host, texts, timeout, workdir)
            # The figures so far, should the campaign be stopped.
            save(out, '../progress-%d.txt' % seed_no, '%d %d %d\n' % (runs, inputs, len(seen)))
            batch_log = check_batch.log
            for k, kind, detail in dict.fromkeys(findings):
                hits[(kind, detail)] = hits.get((kind, detail), 0) + 1
                if (kind, detail) in seen:
                    continue
                seen.add((kind, detail))
                if known_as(known, kind, detail) is not None:
                    continue
                text = texts[k]
                when = time.time() - start
                name = '%s-%s' % (kind, hashlib.sha1(detail.encode()).hexdigest()[:8])
                save(out, name + '.orig.vo', text)
                if time.time() >= deadline:
                    # No time to check or reduce: the text is kept as found.
                    found.append((kind, detail, text, text, when, SAFE))
                    continue
                alone = classify(host, text, timeout, workdir)
                if (kind, detail) not in alone and not (
                        kind in ('signal', 'timeout') and any(k == kind for k, _ in alone)):
                    # Needs an earlier file of the batch.
                    save(out, name + '.batch.vo', '\n%%%% next file\n'.join(texts[:k + 1]))
                    save(out, name + '.batch.log', batch_log)
                    found.append((kind, detail, text, text, when, SAFE))
                    continue
                small = reduce(host, text, (kind, detail), timeout, workdir)
                save(out, name + '.vo', small)
                found.append((kind, detail, small, text, when, SAFE))
    return found, runs, inputs, hits


def summary(runs, inputs, hits, by_kind, known):
    """The campaign's figures: inputs, findings by kind (distinct, inputs), each detail."""
    rows = {}
    lines = []
    for (kind, detail), n in sorted(hits.items()):
        label = known_as(known, kind, detail)
        r = rows.setdefault((kind, label is not None), [0, 0])
        r[0] += 1
        r[1] += n
        name = '%s-%s.vo' % (kind, hashlib.sha1(detail.encode()).hexdigest()[:8])
        lines.append('%-17s %5d  %-5s %s%s' % (kind, n, 'known' if label else 'NEW', detail,
                                               '' if label or (kind, detail) not in by_kind
                                               else '  [%s]' % name))
    out = ['%d batches, %d inputs, %d findings (%d distinct), %d distinct new'
           % (runs, inputs, sum(hits.values()), len(hits),
              sum(1 for kind, detail in hits if known_as(known, kind, detail) is None)),
           '%-17s %-5s %8s %6s' % ('kind', '', 'distinct', 'inputs')]
    for (kind, is_known), (d, n) in sorted(rows.items()):
        out.append('%-17s %-5s %8d %6d' % (kind, 'known' if is_known else 'NEW', d, n))
    return '\n'.join(out + ['', 'kind              inputs        detail'] + lines) + '\n'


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
    ap.add_argument('--memory', type=int, default=8192,
                    help='address space of a host run in MiB (0: unlimited, as a sanitizer'
                    ' build needs)')
    ap.add_argument('--safe-share', type=float, default=0.2,
                    help='share of batches run in safe mode')
    ap.add_argument('--safe', action='store_true', help='--check in safe mode')
    ap.add_argument('--known', action='append', default=[], metavar='FILE',
                    help='regexes of known findings, one a line (repeatable)')
    a = ap.parse_args()
    known = load_known(a.known)
    if a.check:
        global SAFE, MEMORY
        SAFE, MEMORY = a.safe, a.memory << 20
        with open(a.check, encoding='utf-8', errors='surrogateescape') as f:
            text = f.read()
        with tempfile.TemporaryDirectory(prefix='vo-fuzz-') as workdir:
            for kind, detail in sorted(classify(a.host, text, a.timeout, workdir)):
                label = known_as(known, kind, detail)
                print(kind, detail, '(known)' if label is not None else '')
        return
    deadline = time.time() + a.minutes * 60
    out = os.path.join(a.out, 'findings')
    os.makedirs(out, exist_ok=True)
    jobs = [(a.host, a.seed + j, deadline, a.batch, a.timeout, out, a.memory << 20,
             a.safe_share, known) for j in range(a.jobs)]
    by_kind = {}
    hits = {}
    total = inputs = 0
    with ProcessPoolExecutor(a.jobs) as pool:
        for found, runs, n, h in pool.map(worker, jobs):
            total += runs
            inputs += n
            for key, c in h.items():
                hits[key] = hits.get(key, 0) + c
            for kind, detail, small, orig, when, safe in found:
                key = (kind, detail)
                if key not in by_kind or len(small) < len(by_kind[key][0]):
                    first = min(when, by_kind[key][2]) if key in by_kind else when
                    by_kind[key] = (small, orig, first, safe)
    counts = {}
    for (kind, detail), (small, orig, when, safe) in sorted(by_kind.items()):
        counts[kind] = counts.get(kind, 0) + 1
        name = '%s-%s' % (kind, hashlib.sha1(detail.encode()).hexdigest()[:8])
        # The jobs share the folder: the pair of the smallest input, whichever
        # job found it.
        save(out, name + '.vo', small)
        save(out, name + '.orig.vo', orig)
        print('%-16s %6.0fs %-4s %-50s %r' % (kind, when, 'safe' if safe else '', detail[:50],
                                              small[:100]))
    print('%d batches, %d inputs, %d distinct new findings (%s) in %s'
          % (total, inputs, len(by_kind),
             ', '.join('%s %d' % kv for kv in sorted(counts.items())) or 'none', out))
    text = summary(total, inputs, hits, by_kind, known)
    save(out, '../summary.txt', text)
    save(out, '../new-known.txt', ''.join('^%s$\n' % re.escape('%s %s' % key)
                                          for key in sorted(by_kind)))
    print('\n' + text, end='')


if __name__ == '__main__':
    main()
