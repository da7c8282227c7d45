#!/usr/bin/env python3
"""Makes the manual pages and the Windows Guide.txt from the Markdown of docs/ at build time.

The Markdown is a small subset: headings (#, ##, ###, ####), paragraphs, lists ("- ", "1. ")
whose items go on in lines indented under them, fenced code (```sh, ```bat, ```text), tables
of two columns, pictures (dropped), and inline `code`, **bold**, *emphasis* and [links](...).
Comments on a line of their own steer what goes where:

  <!-- linux --> ... <!-- end -->      only on Linux: in the manual pages, not in Guide.txt
  <!-- windows --> ... <!-- end -->    only on Windows: in Guide.txt, not in the manual pages
  <!-- man PROGRAM: SUMMARY -->        the page's NAME line (once, near the top)
  <!-- man -->                         after a heading: its section goes into the window
                                       program's page, under DESCRIPTION
  <!-- man: SECTION -->                after a heading: its section is the page's SECTION
  <!-- help: synopsis -->              the program's --help usage lines
  <!-- help: commands -->              after a heading: its ### sections are the commands
                                       of --help, each headed by its usage line
  <!-- help: options -->               after a heading: the options of --help, each with its
                                       own words, then what its ### section adds

Usage:
  make_docs.py man PROGRAM DOC.md [DOC.md...] --run PROGRAM_FILE --version V --date-from CHANGELOG
               --language en|ru -o OUT
  make_docs.py guide --version V -o OUT GUIDE.en.md GUIDE.ru.md
"""
import argparse
import datetime
import os
import re
import subprocess
import sys
import textwrap

WIDTH = 79  # Guide.txt's lines, for Notepad without wrapping

# --------------------------------------------------------------------------------------------
# Reading the Markdown


class Block:
    """One block of a document: kind is heading, para, bullet, number, code, table or mark."""

    def __init__(self, kind, text='', level=0, lines=None, info=''):
        self.kind, self.text, self.level, self.lines, self.info = kind, text, level, lines or [], info


MARK = re.compile(r'^<!--\s*(.*?)\s*-->$')


def read_blocks(path, platform):
    """The blocks of the document at path as seen on platform (linux or windows)."""
    lines = open(path, encoding='utf-8').read().split('\n')
    blocks, region, i = [], None, 0
    while i < len(lines):
        line = lines[i]
        mark = MARK.match(line.strip())
        if mark:
            word = mark.group(1)
            if word in ('linux', 'windows'):
                if region:
                    sys.exit(f'{path}:{i + 1}: a {word} region inside the {region} region')
                region = word
            elif word == 'end':
                if not region:
                    sys.exit(f'{path}:{i + 1}: an end without a region')
                region = None
            elif region is None or region == platform:
                blocks.append(Block('mark', word))
            i += 1
            continue
        if region is not None and region != platform:
            i += 1
            continue
        if line.startswith('```'):
            info, body = line[3:].strip(), []
            i += 1
            while i < len(lines) and not lines[i].startswith('```'):
                body.append(lines[i])
                i += 1
            if i == len(lines):
                sys.exit(f'{path}: a code block that does not end')
            blocks.append(Block('code', lines=body, info=info))
            i += 1
            continue
        heading = re.match(r'^(#{1,6}) +(.*)$', line)
        if heading:
            blocks.append(Block('heading', heading.group(2).strip(), len(heading.group(1))))
            i += 1
            continue
        if not line.strip() or re.match(r'^!\[.*\]\(.*\)$', line.strip()):
            i += 1
            continue
        if line.startswith('|'):
            rows = []
            while i < len(lines) and lines[i].startswith('|'):
                cells = [c.strip() for c in lines[i].strip().strip('|').split('|')]
                if not all(re.fullmatch(r':?-+:?', c) for c in cells):
                    rows.append(cells)
                i += 1
            blocks.append(Block('table', lines=rows[1:], info=' | '.join(rows[0])))
            continue
        item = re.match(r'^(- |\d+\. )(.*)$', line)
        kind, indent = ('para', 0)
        if item:
            kind = 'bullet' if item.group(1) == '- ' else 'number'
            indent = len(item.group(1))
            text, level = [item.group(2)], int(item.group(1)[:-2]) if kind == 'number' else 0
        else:
            text, level = [line.strip()], 0
        i += 1
        while i < len(lines) and lines[i].strip() and not MARK.match(lines[i].strip()):
            nxt = lines[i]
            if re.match(r'^(#{1,6} |```|\|)', nxt) or re.match(r'^(- |\d+\. )', nxt):
                break
            if item and not nxt.startswith(' ' * indent):
                break
            text.append(nxt.strip())
            i += 1
        blocks.append(Block(kind, ' '.join(text), level))
    if region:
        sys.exit(f'{path}: the {region} region does not end')
    return blocks


def sections(blocks, level):
    """The blocks cut at the headings of the level: (heading or None, its blocks)."""
    out = [(None, [])]
    for block in blocks:
        if block.kind == 'heading' and block.level <= level:
            out.append((block, []))
        else:
            out[-1][1].append(block)
    return out


INLINE = re.compile(r'`([^`]+)`|\*\*(.+?)\*\*|\*([^*\s][^*]*?)\*|\[([^\]]+)\]\([^)]*\)')

# --------------------------------------------------------------------------------------------
# The programs' help


def help_of(program_file, language):
    """What the program prints for --help in the language (en or ru)."""
    env = {k: v for k, v in os.environ.items()
           if k not in ('LANGUAGE', 'LC_ALL', 'LC_MESSAGES', 'LANG')}
    env['LC_ALL'] = 'ru_RU.UTF-8' if language == 'ru' else 'C.UTF-8'
    env['ASAN_OPTIONS'] = 'detect_leaks=0'  # a sanitized build's leaks are its tests' business
    env.pop('DISPLAY', None)  # the help opens no window
    env.pop('WAYLAND_DISPLAY', None)
    run = subprocess.run([program_file, '--help'], env=env, capture_output=True, check=False)
    if run.returncode != 0 or not run.stdout:
        sys.exit(f'{program_file} --help failed ({run.returncode}): {run.stderr.decode(errors="replace")}')
    return run.stdout.decode('utf-8')


def read_help(text, program):
    """The usage lines and the entries (term, words) of a program's --help."""
    paragraphs = text.split('\n\n')
    usage = []
    for line in paragraphs[0].split('\n'):
        line = re.sub(r'^\S+:\s+', '', line) if not usage else line.strip()
        if line.startswith(program + ' ') or not usage:
            usage.append(line[len(program):].strip() if line.startswith(program) else line)
        else:
            usage[-1] += ' ' + line
    entries = []
    for paragraph in paragraphs[1:]:
        # A list of entries: every line indented, each entry's words going on deeper.
        if not all(line.startswith('  ') for line in paragraph.split('\n') if line):
            continue
        for line in paragraph.split('\n'):
            entry = re.match(r'^  (\S.*?)(?: {2,}(\S.*))?$', line)
            if entry:
                entries.append([entry.group(1), entry.group(2) or ''])
            elif entries and line.strip():
                entries[-1][1] += ' ' + line.strip()
    return usage, entries


def is_option(term):
    return term.startswith('-') or term.startswith('/')


def term_words(term):
    return [w.strip() for w in term.split(',')]

# --------------------------------------------------------------------------------------------
# Manual pages (roff)


def roff_escape(text):
    return text.replace('\\', '\\e')


def roff_inline(text):
    def one(m):
        code, bold, em, link = m.groups()
        if code is not None:
            return '\\fB' + roff_escape(code).replace('-', '\\-') + '\\fR'
        if bold is not None:
            return '\\fB' + roff_escape(bold) + '\\fR'
        if em is not None:
            return '\\fI' + roff_escape(em) + '\\fR'
        return roff_escape(link)

    out, last = [], 0
    for m in INLINE.finditer(text):
        out.append(roff_escape(text[last:m.start()]))
        out.append(one(m))
        last = m.end()
    out.append(roff_escape(text[last:]))
    return ''.join(out)


def roff_lines(text):
    """Text as roff input lines: refilled by roff, none taken for a request."""
    lines = textwrap.wrap(roff_inline(text), 96, break_on_hyphens=False, break_long_words=False)
    return ['\\&' + line if line[:1] in ('.', "'") else line for line in lines]


def roff_blocks(blocks, out):
    for block in blocks:
        if block.kind == 'para':
            out += ['.PP'] + roff_lines(block.text)
        elif block.kind == 'bullet':
            out += ['.IP \\(bu 2'] + roff_lines(block.text)
        elif block.kind == 'number':
            out += [f'.IP {block.level}. 4'] + roff_lines(block.text)
        elif block.kind == 'code':
            out += ['.PP', '.RS', '.EX']
            out += ['\\&' + roff_escape(line).replace('-', '\\-') for line in block.lines]
            out += ['.EE', '.RE']
        elif block.kind == 'table':
            for row in block.lines:
                out += ['.TP'] + roff_lines(row[0]) + roff_lines(': '.join(row[1:]))
        elif block.kind == 'heading':
            out += ['.SS ' + roff_inline(block.text)]
        elif block.kind == 'mark':
            pass


def roff_term(usage_line):
    """A usage line as a term: commands and options bold, operands italic."""
    words = []
    for word in usage_line.split(' '):
        escaped = roff_escape(word).replace('-', '\\-')
        if re.search(r'[a-z]', word) or word.lstrip('[').startswith('-'):
            words.append('\\fB' + escaped + '\\fR')
        elif re.search(r'\w', word):
            words.append('\\fI' + escaped + '\\fR')
        else:
            words.append(escaped)
    return ' '.join(words)


def tagged_sections(blocks):
    """Each heading followed by marks: (heading, its marks, its blocks up to the next heading
    of its level or above)."""
    for i, block in enumerate(blocks):
        if block.kind != 'heading':
            continue
        marks, j = [], i + 1
        while j < len(blocks) and blocks[j].kind == 'mark':
            marks.append(blocks[j].text)
            j += 1
        if not any(m == 'man' or m.startswith('man:') for m in marks):
            continue
        k = j
        while k < len(blocks) and not (blocks[k].kind == 'heading' and blocks[k].level <= block.level):
            k += 1
        yield block, marks, blocks[j:k]


def make_man(args):
    help_usage, help_entries = read_help(help_of(args.run, args.language), args.program)
    ru = args.language == 'ru'
    commands = [term for term, _ in help_entries if not is_option(term)]
    options = [(term, words) for term, words in help_entries if is_option(term)]
    description_name = 'ОПИСАНИЕ' if ru else 'DESCRIPTION'
    summary, parts = None, {}  # the page's sections by name, in the order they first come
    placed_options = False

    def synopsis(out):
        out.append('.nf')
        for line in help_usage:
            out.append('\\fB' + args.program.replace('-', '\\-') + '\\fR ' + roff_term(line))
        out.append('.fi')

    def commands_of(doc, blocks, out):
        intro, entries = split_subsections(blocks)
        roff_blocks(intro, out)
        described = []
        for sub, text in entries:
            usage = next((u for u in help_usage if u.split(' ')[0] == sub.text), None)
            if usage is None:
                sys.exit(f'{doc}: the command {sub.text} is not in {args.program} --help')
            out += ['.TP', roff_term(usage)]
            roff_item(text, out)
            described.append(sub.text)
        missing = [c for c in commands if c not in described]
        if missing:
            sys.exit(f'{doc}: no section for the commands {", ".join(missing)} of --help')

    def options_of(doc, blocks, out):
        intro, entries = split_subsections(blocks)
        more = {sub.text: text for sub, text in entries}
        roff_blocks(intro, out)
        for term, words in options:
            out += ['.TP', ', '.join('\\fB' + roff_escape(w).replace('-', '\\-') + '\\fR'
                                     for w in term_words(term))]
            out += roff_lines(words[:1].upper() + words[1:] + '.')
            for word in term_words(term):
                if word in more:
                    roff_item(more.pop(word), out)
        if more:
            sys.exit(f'{doc}: the options {", ".join(sorted(more))} are not in --help')

    for doc in args.docs:
        blocks = read_blocks(doc, 'linux')
        for block in blocks:
            named = re.match(r'^man ([\w-]+): (.*)$', block.text) if block.kind == 'mark' else None
            if named and named.group(1) == args.program:
                summary = named.group(2)
        for heading, marks, body in tagged_sections(blocks):
            named = [m[4:].strip() for m in marks if m.startswith('man:')]
            out = parts.setdefault(named[0] if named else description_name, [])
            if not named:
                out.append('.SS ' + roff_inline(heading.text))
            if 'help: synopsis' in marks:
                synopsis(out)  # what the section says to a reader of the Markdown is left out
                continue
            if 'help: commands' in marks:
                commands_of(doc, body, out)
                continue
            elif 'help: options' in marks:
                options_of(doc, body, out)
                placed_options = True
                continue
            roff_blocks(body, out)
    if summary is None:
        sys.exit(f'no <!-- man {args.program}: ... --> in {", ".join(args.docs)}')

    # A page whose documents do not place them gets the synopsis and the options of --help
    # where a manual page has them.
    synopsis_name = 'СИНТАКСИС' if ru else 'SYNOPSIS'
    options_name = 'ПАРАМЕТРЫ' if ru else 'OPTIONS'
    if synopsis_name not in parts:
        synopsis(parts.setdefault(synopsis_name, []))
    first = [synopsis_name, description_name]
    if options and not placed_options:
        options_of('--help', [], parts.setdefault(options_name, []))
        first.append(options_name)
    order = first + [p for p in parts if p not in first]
    title = 'Команды пользователя' if ru else 'User Commands'
    name = args.program.upper().replace('-', '\\-')
    page = [f'.\\" Made at build from docs/ and {args.program} --help; not kept by hand.',
            f'.TH {name} 1 {release_date(args.date_from)} "Duduziv {args.version}" "{title}"',
            '.SH ' + ('ИМЯ' if ru else 'NAME'),
            args.program.replace('-', '\\-') + ' \\- ' + roff_escape(summary)]
    for part in order:
        if part in parts:
            page += ['.SH ' + (f'"{part}"' if ' ' in part else part)] + parts[part]
    with open(args.output, 'w', encoding='utf-8') as out:
        out.write('\n'.join(page) + '\n')


def split_subsections(blocks):
    """A section's blocks before its first ### heading, and each ### heading with its blocks."""
    parts = sections(blocks, 3)
    return parts[0][1], [(h, b) for h, b in parts[1:]]


def roff_item(blocks, out):
    """The body of a tagged paragraph: its first paragraph beside the term, the rest held at
    the term's indent."""
    rest = blocks
    if out[-2] == '.TP' and blocks and blocks[0].kind == 'para':
        out += roff_lines(blocks[0].text)
        rest = blocks[1:]
    if rest:
        out.append('.RS')
        roff_blocks(rest, out)
        out.append('.RE')


def release_date(changelog):
    """The date of the release, from the changelog's signature line."""
    for line in open(changelog, encoding='utf-8'):
        m = re.match(r'^ -- .*  \w+, (\d+ \w+ \d+) ', line)
        if m:
            return datetime.datetime.strptime(m.group(1), '%d %b %Y').strftime('%Y-%m-%d')
    sys.exit(f'{changelog}: no signature line with a date')

# --------------------------------------------------------------------------------------------
# Guide.txt (plain text for Windows' Notepad)


def windows_words(code):
    """A command as it is typed on Windows: the programs by their file names."""
    code = re.sub(r'\bduduziv-cli\b(?!\.exe)', 'duduziv-cli.exe', code)
    return re.sub(r'^duduziv(?= |$)', 'Duduziv.exe', code)


def plain_inline(text, version):
    def one(m):
        code, bold, em, link = m.groups()
        if code is not None:
            return windows_words(code).replace('VERSION', version)
        return bold if bold is not None else em if em is not None else link

    return INLINE.sub(one, text)


def wrap(text, first, rest, version):
    return textwrap.wrap(plain_inline(text, version), WIDTH, initial_indent=first,
                         subsequent_indent=rest,
                         break_on_hyphens=False, break_long_words=False)


def plain_guide(path, version):
    blocks = read_blocks(path, 'windows')
    out = []
    for block in blocks:
        if block.kind == 'heading':
            if block.level == 1:
                out += [plain_inline(block.text, version).replace('Duduziv', f'Duduziv {version}', 1)]
            else:
                heading = plain_inline(block.text, version)
                out += ['', '', heading, ('-' if block.level == 2 else '') * len(heading)]
                if block.level > 2:
                    out.pop()
        elif block.kind == 'para':
            out += [''] + wrap(block.text, '  ', '  ', version)
        elif block.kind == 'bullet':
            out += [''] + wrap(block.text, '  - ', '    ', version)
        elif block.kind == 'number':
            out += [''] + wrap(block.text, f'  {block.level}. ', '     ', version)
        elif block.kind == 'code':
            out += [''] + ['    ' + windows_words(line) for line in block.lines]
        elif block.kind == 'table':
            for row in block.lines:
                out += [''] + wrap(row[0], '  ', '  ', version)
                out += wrap(' '.join(row[1:]), '      ', '      ', version)
    return out


def make_guide(args):
    text = []
    for path, banner in zip(args.guides, ('ENGLISH', 'ПО-РУССКИ')):
        if text:
            text += ['', '']
        text += [banner, '=' * len(banner), ''] + plain_guide(path, args.version)
    long_lines = [line for line in text if len(line) > WIDTH]
    if long_lines:
        sys.exit('Guide.txt would have lines over %d columns:\n%s' % (WIDTH, '\n'.join(long_lines)))
    with open(args.output, 'w', encoding='utf-8', newline='') as out:
        out.write('\ufeff' + '\r\n'.join(line.rstrip() for line in text) + '\r\n')


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest='what', required=True)
    man = sub.add_parser('man')
    man.add_argument('program')
    man.add_argument('docs', nargs='+')
    man.add_argument('--run', required=True, help='the program, whose --help is read')
    man.add_argument('--version', required=True)
    man.add_argument('--date-from', required=True)
    man.add_argument('--language', choices=('en', 'ru'), required=True)
    man.add_argument('-o', dest='output', required=True)
    guide = sub.add_parser('guide')
    guide.add_argument('guides', nargs=2)
    guide.add_argument('--version', required=True)
    guide.add_argument('-o', dest='output', required=True)
    args = parser.parse_args()
    make_man(args) if args.what == 'man' else make_guide(args)


if __name__ == '__main__':
    main()
