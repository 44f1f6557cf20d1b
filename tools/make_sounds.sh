#!/usr/bin/env bash
# Builds every Muffora sound clip as OGG Vorbis from synthesised tones, noise and
# espeak-ng voices. Usage: tools/make_sounds.sh [OUTDIR]  (default: assets/sounds)
# Each clip is named after the sound-manager field that plays it. Safe to rerun.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-$ROOT/assets/sounds}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

for tool in sox espeak-ng; do
    command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (install sox, libsox-fmt-all, espeak-ng)" >&2; exit 1; }
done

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

RATE=22050
FMT=(-r "$RATE" -c 1 -b 16)

# sox, quiet unless something is wrong, and repeatable: noise comes out the same each run
sx() { sox -R -V1 "$@"; }

# write OUT/NAME.ogg from a wav, peaking at LEVEL dB (default -1)
ogg() { sx "$1" -C 4 "$OUT/$2.ogg" norm "${3:--1}"; }

# loops must join without a click: short fades on both ends
ogg_loop() { sx "$1" "$TMP/loop.wav" fade t 0.04 0 0.04; ogg "$TMP/loop.wav" "$2" "${3:--1}"; }

# semitones from A4 for a note name like C5, F#4, Bb3
semis() {
    local n="$1" name oct idx
    name="${n%%[0-9]*}"; oct="${n##*[!0-9]}"
    case "$name" in
        C) idx=0;; C#|Db) idx=1;; D) idx=2;; D#|Eb) idx=3;; E) idx=4;; F) idx=5;;
        F#|Gb) idx=6;; G) idx=7;; G#|Ab) idx=8;; A) idx=9;; A#|Bb) idx=10;; B) idx=11;;
        *) echo "make_sounds: bad note $n" >&2; exit 1;;
    esac
    echo $(( 12 * (oct + 1) + idx - 69 ))
}

# note WAVE NOTE SECONDS -> path of a cached wav of that note (R is a rest)
note() {
    local wave="$1" nt="$2" dur="$3" f="$TMP/n_${1}_${2//#/s}_${3}.wav"
    if [[ ! -f "$f" ]]; then
        if [[ "$nt" == R ]]; then
            sx -n "${FMT[@]}" "$f" trim 0 "$dur"
        else
            local s; s=$(semis "$nt")
            case "$wave" in
                box)  sx -n "${FMT[@]}" "$f" synth "$dur" pluck "%$s" vol 0.8 fade t 0.005 "$dur" 0.03;;
                bell) sx -n "${FMT[@]}" "$f" synth "$dur" sine "%$s" synth sine mix "%$((s + 12))" fade q 0.005 "$dur" "$dur" vol 0.7;;
                bass) sx -n "${FMT[@]}" "$f" synth "$dur" triangle "%$s" fade t 0.01 "$dur" 0.08 vol 0.6;;
                horn) sx -n "${FMT[@]}" "$f" synth "$dur" square "%$s" lowpass 1200 fade t 0.01 "$dur" 0.05 vol 0.35;;
                *) echo "make_sounds: bad wave $wave" >&2; exit 1;;
            esac
        fi
    fi
    echo "$f"
}

# line WAVE BEAT "NOTE:BEATS ..." OUTWAV: a melody line, one note after another
line() {
    local wave="$1" beat="$2" notes="$3" out="$4" parts=() tok nt b dur
    for tok in $notes; do
        nt="${tok%%:*}"; b="${tok##*:}"
        dur=$(awk -v b="$b" -v t="$beat" 'BEGIN{printf "%.4f", b*t}')
        parts+=("$(note "$wave" "$nt" "$dur")")
    done
    sx "${parts[@]}" "$out"
}

# tune NAME BEAT MELODY BASS: melody and bass mixed, loopable at its exact length
tune() {
    line box  "$2" "$3" "$TMP/mel.wav"
    line bass "$2" "$4" "$TMP/bas.wav"
    sx -m -v 1 "$TMP/mel.wav" -v 0.8 "$TMP/bas.wav" "$TMP/tune.wav"
    # music sits under the cues, so it peaks lower
    ogg_loop "$TMP/tune.wav" "$1" -5
}

# say NAME "Words": a bright cheerful voice cue
say() {
    espeak-ng -v en-us+f3 -p 75 -s 140 -a 180 -w "$TMP/say.wav" "$2"
    sx "$TMP/say.wav" "${FMT[@]}" "$TMP/say2.wav" pitch 200 pad 0.02 0.08 fade t 0.01 0 0.05
    ogg "$TMP/say2.wav" "$1"
}

# ---- short cues -------------------------------------------------------------------
sx -n "${FMT[@]}" "$TMP/a.wav" synth 0.07 sine 1800-700 fade q 0.002 0.07 0.05
ogg "$TMP/a.wav" buttonClickSound

sx -n "${FMT[@]}" "$TMP/a.wav" synth 0.35 brownnoise fade q 0.05 0.35 0.2 highpass 300 vol 0.8
sx -n "${FMT[@]}" "$TMP/b.wav" synth 0.18 sine 160-60 fade q 0.005 0.18 0.15
sx "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav"
ogg "$TMP/c.wav" trashSound

sx -n "${FMT[@]}" "$TMP/a.wav" synth 0.16 pinknoise bandpass 1200 800 fade q 0.02 0.16 0.12
ogg "$TMP/a.wav" doorClickSound

sx -n "${FMT[@]}" "$TMP/a.wav" synth 0.03 whitenoise highpass 2000 fade q 0.001 0.03 0.02
sx -n "${FMT[@]}" "$TMP/b.wav" trim 0 0.07
sx -n "${FMT[@]}" "$TMP/d.wav" synth 0.05 whitenoise bandpass 3000 1500 fade q 0.001 0.05 0.04
sx "$TMP/a.wav" "$TMP/b.wav" "$TMP/d.wav" "$TMP/c.wav"
ogg "$TMP/c.wav" cameraSound

line horn 0.32 "G4:1 F#4:1 F4:1 E4:3" "$TMP/a.wav"
sx "$TMP/a.wav" "$TMP/b.wav" tremolo 6 30
ogg "$TMP/b.wav" levelFailedSound -4

line horn 0.14 "C5:1 E5:1 G5:1 C6:2 G5:1 C6:5" "$TMP/a.wav"
line bell 0.14 "C5:1 E5:1 G5:1 C6:2 G5:1 C6:5" "$TMP/b.wav"
sx -m "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav" pad 0 0.3 reverb 30
ogg "$TMP/c.wav" levelSuccessSound

sx -n "${FMT[@]}" "$TMP/a.wav" synth 0.16 sine 400-1300 fade q 0.005 0.16 0.06
ogg "$TMP/a.wav" popUpSound

line bell 0.09 "B5:1 E6:6" "$TMP/a.wav"
sx "$TMP/a.wav" "$TMP/b.wav" pad 0 0.3 reverb 40
ogg "$TMP/b.wav" iapSuccessSound

line bell 0.08 "C5:1 E5:1 G5:1 C6:1 E6:1 G6:6" "$TMP/a.wav"
sx "$TMP/a.wav" "$TMP/b.wav" pad 0 0.3 reverb 40
ogg "$TMP/b.wav" dailyBonusSound

line bell 0.06 "C6:1 E6:1 G6:1 B6:1 D7:1 B6:1 G6:1 E6:1 G6:1 B6:1 D7:1 G7:6" "$TMP/a.wav"
sx "$TMP/a.wav" "$TMP/b.wav" pad 0 0.5 reverb 60
ogg "$TMP/b.wav" magicalSound

line bell 0.07 "E6:1 G#6:1 B6:1 E7:10" "$TMP/a.wav"
sx -n "${FMT[@]}" "$TMP/s.wav" synth 1.3 whitenoise highpass 6000 tremolo 17 90 fade q 0.05 1.3 1.0 vol 0.15
sx -m "$TMP/a.wav" "$TMP/s.wav" "$TMP/c.wav" pad 0 0.3 reverb 50 trim 0 1.5
ogg "$TMP/c.wav" shine

sx -n "${FMT[@]}" "$TMP/a.wav" synth 0.12 pluck %12 fade q 0.002 0.12 0.08
sx -n "${FMT[@]}" "$TMP/b.wav" synth 0.05 sine 900-1500 fade q 0.002 0.05 0.03
sx "$TMP/b.wav" "$TMP/a.wav" "$TMP/c.wav"
ogg "$TMP/c.wav" decorationSound

# ---- activity loops ---------------------------------------------------------------
sx -n "${FMT[@]}" "$TMP/a.wav" synth 2.0 brownnoise lowpass 600 tremolo 3 60 vol 0.9
ogg_loop "$TMP/a.wav" creamApplySound

sx -n "${FMT[@]}" "$TMP/a.wav" synth 3.0 sine 100 sine 200 sine 300 remix - tremolo 0.5 10 vol 0.6
sx -n "${FMT[@]}" "$TMP/b.wav" synth 3.0 brownnoise lowpass 400 vol 0.3
sx -m "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav"
ogg_loop "$TMP/c.wav" microwaveSound

sx -n "${FMT[@]}" "$TMP/a.wav" synth 2.5 pinknoise bandpass 700 500 tremolo 7 40
sx -n "${FMT[@]}" "$TMP/b.wav" synth 2.5 sine 500 tremolo 11 80 vol 0.08
sx -m "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav"
ogg_loop "$TMP/c.wav" PouringSound

sx -n "${FMT[@]}" "$TMP/a.wav" synth 2.0 sawtooth 170 lowpass 900 tremolo 24 35 vol 0.7
sx -n "${FMT[@]}" "$TMP/b.wav" synth 2.0 pinknoise lowpass 2000 vol 0.25
sx -m "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav"
ogg_loop "$TMP/c.wav" mixtureSound

# a run of little crackles with gaps, for the egg cracking
parts=()
for gap in 0.05 0.09 0.04 0.12 0.06 0.1 0.05 0.08; do
    f="$TMP/cr_$gap.wav"
    sx -n "${FMT[@]}" "$f" synth 0.035 whitenoise bandpass 2500 2000 fade q 0.001 0.035 0.03 pad 0 "$gap"
    parts+=("$f")
done
sx "${parts[@]}" "$TMP/a.wav"
ogg_loop "$TMP/a.wav" eggBreakingSound

# ---- voice cues -------------------------------------------------------------------
say amazingSound "Amazing!"
say coolSound "Cool!"
say DeliciousSound "Delicious!"
say GoodJobSound "Good job!"
say nowForTheCreamSound "Now for the cream!"
say oohSound "Ooh!"
say yummSound "Yummm!"
say welldoneSound0 "Well done!"
say welldoneSound1 "Great!"
say welldoneSound2 "Super!"
say awsomeSound0 "Awesome!"
say awsomeSound1 "Wonderful!"
say awsomeSound2 "Fantastic!"

# ---- music ------------------------------------------------------------------------
# menu: a gentle music-box waltz in C, 48 beats of 0.5 s = 24 s
tune menuBGSound 0.5 \
    "E5:1 G5:1 C6:1 B5:2 G5:1 A5:1 G5:1 E5:1 D5:3 \
     F5:1 A5:1 D6:1 C6:2 A5:1 G5:1 E5:1 C5:1 D5:3 \
     E5:1 G5:1 C6:1 B5:2 G5:1 A5:1 C6:1 A5:1 G5:3 \
     F5:1 E5:1 D5:1 G5:2 B4:1 C5:3 R:3" \
    "C3:3 G3:3 A2:3 G2:3 D3:3 F3:3 C3:3 G2:3 \
     C3:3 G3:3 A2:3 E3:3 F3:3 G2:3 C3:3 C3:3"

# play screens: a bouncy tune in F, 64 beats of 0.375 s = 24 s
tune gameBGSound 0.375 \
    "F5:1 A5:1 C6:2 A5:1 F5:1 G5:2 A5:1 G5:1 F5:1 D5:1 C5:4 \
     D5:1 F5:1 A5:2 G5:1 F5:1 E5:2 F5:1 G5:1 A5:1 Bb5:1 A5:4 \
     F5:1 A5:1 C6:2 A5:1 F5:1 G5:2 A5:1 G5:1 F5:1 D5:1 C5:4 \
     Bb4:1 D5:1 F5:2 E5:1 G5:1 C5:2 E5:1 G5:1 F5:2 R:4" \
    "F3:2 C3:2 F3:2 C3:2 Bb2:2 F3:2 C3:4 \
     D3:2 A2:2 D3:2 A2:2 G2:2 C3:2 F3:4 \
     F3:2 C3:2 F3:2 C3:2 Bb2:2 F3:2 C3:4 \
     Bb2:2 F3:2 C3:2 G2:2 F3:2 C3:2 F3:4"

# final screen: a short happy tune, 32 beats of 0.25 s = 8 s
tune endGameBGSound 0.25 \
    "C5:1 E5:1 G5:1 C6:1 B5:1 G5:1 A5:2 G5:1 E5:1 F5:1 D5:1 E5:2 C5:2 \
     D5:1 F5:1 A5:1 D6:1 C6:1 A5:1 B5:2 G5:1 B5:1 D6:1 B5:1 C6:4" \
    "C3:4 F3:4 C3:4 G2:4 D3:4 F3:4 G3:4 C3:4"

echo "make_sounds: $(ls "$OUT"/*.ogg | wc -l) clips in $OUT"
