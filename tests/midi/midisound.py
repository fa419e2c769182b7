"""Playing a MIDI file with fluidsynth: shared by check-fixtures and the
engrave checks."""

import glob
import os
import subprocess
import wave

SOUND_FONT_DIR = "/usr/share/sounds/sf2"


def sound_font():
    fonts = sorted(glob.glob(os.path.join(SOUND_FONT_DIR, "TimGM6mb*.sf2")))
    return fonts[0] if fonts else None


def check_sound(path, out, font):
    import mido
    wav = os.path.join(out, os.path.basename(path) + ".wav")
    run = subprocess.run(["fluidsynth", "-ni", "-F", wav, "-r", "22050", font, path],
                         capture_output=True, text=True)
    text = run.stdout + run.stderr
    failures = 0
    if run.returncode != 0:
        failures += fail("fluidsynth exit status %d on %s:\n%s" % (run.returncode, path, text))
    for line in text.splitlines():
        if "error" in line.lower():
            failures += fail("fluidsynth on %s: %s" % (path, line))
    try:
        with wave.open(wav) as w:
            frames = w.readframes(w.getnframes())
            seconds = w.getnframes() / w.getframerate()
    except (OSError, wave.Error) as e:
        return failures + fail("no sound from %s: %s" % (path, e))
    if not any(frames):
        failures += fail("%s sounds silent" % path)
    length = mido.MidiFile(path).length
    if seconds < length - 0.1:
        failures += fail("%s plays %.2f s, the file lasts %.2f s" % (path, seconds, length))
    return failures


def fail(message):
    print("FAIL: " + message)
    return 1


def rms(wav, start, end):
    """The RMS of the samples of WAV (16-bit, any channel count) from START
    to END seconds."""
    import array
    with wave.open(wav) as w:
        if w.getsampwidth() != 2:
            raise wave.Error("not 16-bit")
        rate = w.getframerate()
        channels = w.getnchannels()
        w.setpos(min(int(start * rate), w.getnframes()))
        count = max(0, min(int(end * rate), w.getnframes()) - w.tell())
        samples = array.array("h", w.readframes(count))
    if len(samples) == 0:
        return 0.0
    return (sum(s * s for s in samples) / len(samples)) ** 0.5
