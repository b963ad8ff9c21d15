#!/usr/bin/env python3
"""Renders every spoken line of the demo's speech settings to voice clips in English and Korean.

Run from anywhere: python3 tools/make_voices.py
Needs g++, pkg-config, libespeak-ng-dev (with espeak-ng-data) and libvorbis-dev; the clips it writes are
committed, so the build and the tests never need them.

The clips go where the speech settings look for them by automatic name: the speech folder, then the language
name for a translation, then the speaker's name and the line ID ("speech/Hana101.ogg",
"speech/Korean/Hana101.ogg"). Lines without a speaker (hotspot and menu labels) are not spoken.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, 'content', 'demo', 'resources')
SPEECH = os.path.join(RESOURCES, 'managers', 'Speech.asset.json')
TOOL = os.path.join(ROOT, 'tools', 'voices', 'speak_to_ogg.cpp')

# espeak-ng voice variant and pitch (0-100) per speaker, so the speakers are told apart.
SPEAKERS = {
    'Hana': ('f4', 78),
    'Mom': ('f2', 42),
    'Herman': ('m3', 45),
}
LANGUAGE_VOICES = {0: 'en-us', 1: 'ko'}
WORDS_PER_MINUTE = {0: 160, 1: 150}
# Characters the automatic voice file name replaces, as the speech settings do.
UNSAFE = set('/`\'!@£$%^&*(){}:;.|<,>?#-=+"')


def file_name(line, settings):
    name = line.get('owner') or 'Narrator'
    if line.get('isPlayer') and not settings.get('usePlayerRealName'):
        name = 'Player'
    return ''.join('_' if c in UNSAFE else c for c in name)


def clip_path(line, settings, language):
    folder = settings.get('autoSpeechFolder', '').rstrip('/')
    parts = [folder] if folder else []
    if language > 0 and settings.get('translateAudio'):
        parts.append(settings['languages'][language])
    name = file_name(line, settings)
    if settings.get('placeAudioInSubfolders'):
        parts.append(name)
    parts.append(name + str(line['lineID']) + '.ogg')
    return os.path.join(*parts)


def build_tool(workdir):
    exe = os.path.join(workdir, 'speak_to_ogg')
    flags = subprocess.run(['pkg-config', '--cflags', '--libs', 'espeak-ng', 'vorbisenc', 'vorbis', 'ogg'],
                           check=True, capture_output=True, text=True).stdout.split()
    subprocess.run(['g++', '-std=c++20', '-O2', TOOL, '-o', exe] + flags, check=True)
    return exe


def main():
    with open(SPEECH, encoding='utf-8') as f:
        settings = json.load(f)
    if not settings.get('autoNameSpeechFiles'):
        sys.exit('make_voices: the speech settings do not name voice files automatically')
    jobs = []
    for line in settings['lines']:
        owner = line.get('owner') or ''
        if owner not in SPEAKERS:
            continue
        variant, pitch = SPEAKERS[owner]
        texts = [line.get('text', '')] + list(line.get('translationText', []))
        for language, text in enumerate(texts):
            if language not in LANGUAGE_VOICES or not text.strip():
                continue
            out = os.path.join(RESOURCES, clip_path(line, settings, language))
            voice = LANGUAGE_VOICES[language] + '+' + variant
            jobs.append((out, voice, pitch, WORDS_PER_MINUTE[language], text.replace('\t', ' ')))
    folder = os.path.join(RESOURCES, settings.get('autoSpeechFolder', 'speech'))
    shutil.rmtree(folder, ignore_errors=True)
    for out, *_ in jobs:
        os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        exe = build_tool(work)
        listing = ''.join('\t'.join(str(x) for x in job) + '\n' for job in jobs)
        subprocess.run([exe], input=listing, text=True, check=True)
    total = sum(os.path.getsize(job[0]) for job in jobs)
    print(f'{len(jobs)} voice clips, {total / 1024:.0f} KiB, in {os.path.relpath(folder, ROOT)}')


if __name__ == '__main__':
    main()
