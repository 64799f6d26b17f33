#!/usr/bin/env python3
"""Checks the demo archive against the conventions the program relies on.

Usage: check_demo.py [base folder]   (default: ../base next to this script)
Prints a summary and exits with status 1 when a rule is broken.
"""
import os
import re
import sys

BASE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'base')
FORBIDDEN = set('*^~`')
BEGIN, END = '<!-- begin -->', '<!-- end -->'
BODY_MARKER = '  <!-- ЗДЕСЬ ТЕЛО СТАТЬИ -->'
PICTURE = 'src="images/title.jpg" width="354" height='
PHRASE = 'по следующим категориям:'
KEYWORDS = '<meta Name="keywords" Content="'
AUTHOR = 'Автор: '
FRAME_FIXED = ['background="images/bg_title.jpg"', 'cellspacing="10" cellpadding="0"',
               'background="images/bottom_line.jpg"', 'title="Перейти на сайт проекта">Quillora',
               '<br> Автор проекта: <a href="mailto:', '<!-- {' + '*' * 56 + '} -->',
               '<!-- {             Выпуск 2002 - 2004                         } -->']

errors = []

def fail(msg):
    errors.append(msg)

def read_lines(rel):
    raw = open(os.path.join(BASE, rel), 'rb').read()
    if b'\n' in raw.replace(b'\r\n', b'') or b'\r' in raw.replace(b'\r\n', b''):
        fail(rel + ': line ends other than CR LF')
    try:
        text = raw.decode('cp1251')
    except UnicodeDecodeError as e:
        fail(f'{rel}: not Windows-1251 ({e})')
        text = raw.decode('cp1251', 'replace')
    return text.split('\r\n')[:-1] if text.endswith('\r\n') else text.split('\r\n')

def frame_of(lines):
    """The banner comment lines and the lines outside the article body."""
    return [l for l in lines if re.fullmatch(r'<!-- \{.{56}\} -->', l)]

def key(title):
    return title.strip().lower()

# menu.list
cats, subs, arts = {}, {}, {}
files = []
cur_cat = cur_sub = None
for n, line in enumerate(read_lines('menu.list'), 1):
    if '\t\t' in line:
        if not line.startswith('\t\t') or '|' not in line:
            fail(f'menu.list:{n}: bad article line')
            continue
        title, fname = line[2:].split('|', 1)
        title, fname = title.strip(), fname.strip()
        if cur_sub is None:
            fail(f'menu.list:{n}: article outside a subcategory')
        if key(title) in arts:
            fail(f'menu.list:{n}: article title repeated: {title}')
        arts[key(title)] = (title, fname, cur_cat, cur_sub)
        files.append(fname)
        if not re.fullmatch(r'[a-z0-9_]+\.html', fname):
            fail(f'menu.list:{n}: file name not lower-case Latin: {fname}')
        if not os.path.isfile(os.path.join(BASE, fname)):
            fail(f'menu.list:{n}: missing file {fname}')
    elif '\t' in line:
        title = line[1:]
        if key(title) in subs:
            fail(f'menu.list:{n}: subcategory title repeated: {title}')
        subs[key(title)] = title
        cur_sub = title
        if cur_cat is None:
            fail(f'menu.list:{n}: subcategory before any category')
    else:
        if key(line) in cats:
            fail(f'menu.list:{n}: category title repeated: {line}')
        cats[key(line)] = line
        cur_cat, cur_sub = line, None
    if FORBIDDEN & set(line):
        fail(f'menu.list:{n}: forbidden character in title')
    if line != line.rstrip() or not line.strip():
        fail(f'menu.list:{n}: empty line or trailing spaces')
if len(set(files)) != len(files):
    fail('menu.list: a file is listed twice')

# template
tpl = read_lines('_template_.html')
if tpl.count(BODY_MARKER) != 1:
    fail('_template_.html: body marker missing or repeated')
head = tpl[:tpl.index(BODY_MARKER)] if BODY_MARKER in tpl else tpl
if BEGIN not in head or head.index(BEGIN) + 1 >= len(head):
    fail('_template_.html: no heading line after the begin line in the head part')
if not any('</title>' in l for l in head):
    fail('_template_.html: no </title> line')
pic = [l for l in tpl if PICTURE in l]
if not pic or PHRASE not in pic[0] or pic[0].index(PHRASE) > pic[0].index(PICTURE):
    fail('_template_.html: the title picture line lacks the category phrase before the picture')
kw = [l for l in tpl if KEYWORDS in l]
if not kw or not kw[0].endswith('">'):
    fail('_template_.html: keywords line missing or not ending in the attribute')
tpl_frame = frame_of(tpl)
if len(tpl_frame) != 7:
    fail('_template_.html: the banner should have 7 comment lines')
for marker in FRAME_FIXED:
    if not any(marker in l for l in tpl):
        fail('_template_.html: frame line missing: ' + marker)
if any(AUTHOR in l for l in tpl):
    fail('_template_.html: holds an author line')

# articles
authors = {}
linked = set()
for fname in files:
    if not os.path.isfile(os.path.join(BASE, fname)):
        continue
    lines = read_lines(fname)
    low = '\n'.join(lines).lower()
    if 'charset=windows-1251' not in low:
        fail(fname + ': no charset=windows-1251')
    if 'href="css.css"' not in low:
        fail(fname + ': does not link css.css')
    if lines.count(BEGIN) != 1 or lines.count(END) != 1 or lines.index(BEGIN) > lines.index(END):
        fail(fname + ': needs one begin line before one end line')
        continue
    b, e = lines.index(BEGIN), lines.index(END)
    if frame_of(lines) != tpl_frame:
        fail(fname + ': banner differs from the template')
    for marker in FRAME_FIXED:
        if not any(marker in l for l in lines[:b] + lines[e:]):
            fail(fname + ': frame line missing: ' + marker)
    author_lines = [l for l in lines if AUTHOR in l]
    if not author_lines or author_lines[0] not in lines[b:e]:
        fail(fname + ': the first author line is not in the article body')
        continue
    name = author_lines[0].split(AUTHOR, 1)[1]
    for tag in ('<br>', '<b>', '</b>'):
        name = re.sub(re.escape(tag), '', name, flags=re.I)
    name = name.strip()
    if not name or '<' in name:
        fail(fname + ': author name not clean: ' + name)
    authors.setdefault(name, []).append(fname)
    for l in lines[b:e]:
        for frag, folder in (('src="images/', 'images'), ('href="archives/', 'archives')):
            if frag in l:
                target = folder + '/' + l.split(frag, 1)[1].split('"', 1)[0]
                linked.add(target)
                if not os.path.isfile(os.path.join(BASE, target)):
                    fail(f'{fname}: linked file missing: {target}')
    for l in lines[:b] + lines[e:]:
        for ref in re.findall(r'(?:src|background)="([^"]+)"', l):
            if not os.path.isfile(os.path.join(BASE, ref)):
                fail(f'{fname}: frame picture missing: {ref}')

# style sheet
css = read_lines('css.css')
size = ''.join(ch for ch in css[0] if ch.isdigit()) or ''.join(ch for ch in css[1] if ch.isdigit())
if not size:
    fail('css.css: no font size in the first two lines')
for n, l in enumerate(css, 1):
    if 'font-size' in l.lower() and size not in l:
        fail(f'css.css:{n}: font-size line without the size {size}')

for folder in ('images', 'archives'):
    for f in sorted(os.listdir(os.path.join(BASE, folder))):
        rel = folder + '/' + f
        if rel not in linked and f not in ('bg_title.jpg', 'title.jpg', 'bottom_line.jpg'):
            fail(rel + ': not linked from any article')

rated = sorted((n for n, fs in authors.items() if len(fs) >= 3), key=str.lower)
print(f'categories {len(cats)}, subcategories {len(subs)}, articles {len(arts)}, '
      f'authors {len(authors)} ({len(rated)} with 3 or more articles), font size {size}')
for n in sorted(authors, key=str.lower):
    print(f'  {n}: {len(authors[n])}')
for e in errors:
    print('ERROR:', e)
sys.exit(1 if errors else 0)
