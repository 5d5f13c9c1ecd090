#!/usr/bin/env bash
# Draws Greenhold's three splash images (img/*.png, 800 x 450) and the desktop
# icon (packaging/greenhold.png, 256 x 256) from simple vector shapes, with
# ImageMagick 6 and the DejaVu fonts from Debian's packages (imagemagick,
# fonts-dejavu-core). Deterministic: the same tools give the same bytes.
#
#   bash scripts/make_images.sh            # from the repository root
#   bash scripts/make_images.sh OUTDIR     # write img/ and packaging/ under OUTDIR
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out_root="${1:-$repo_root}"
img_dir="$out_root/img"
icon_dir="$out_root/packaging"
mkdir -p "$img_dir" "$icon_dir"

# /usr/local/bin/convert may be something else on some machines: use Debian's.
IM="${IMAGEMAGICK_CONVERT:-/usr/bin/convert}"
if ! "$IM" -version 2>/dev/null | grep -q ImageMagick; then
    echo "make_images.sh: $IM is not ImageMagick (apt-get install imagemagick)" >&2
    exit 1
fi

# The fonts, by file name, so a different fontconfig match cannot change the
# pictures. fonts-dejavu-core ships all four.
font() {
    local file
    file="$(fc-match -f '%{file}' "$1" 2>/dev/null || true)"
    if [[ "$(basename "$file")" != "$2" ]]; then
        file="/usr/share/fonts/truetype/dejavu/$2"
    fi
    if [[ ! -r "$file" ]]; then
        echo "make_images.sh: font $2 not found (apt-get install fonts-dejavu-core)" >&2
        exit 1
    fi
    REPLY="$file"
}
font "DejaVu Sans:style=Book" DejaVuSans.ttf; SANS="$REPLY"
font "DejaVu Sans:style=Bold" DejaVuSans-Bold.ttf; SANS_BOLD="$REPLY"
font "DejaVu Serif:style=Bold" DejaVuSerif-Bold.ttf; SERIF_BOLD="$REPLY"
font "DejaVu Sans Mono:style=Bold" DejaVuSansMono-Bold.ttf; MONO_BOLD="$REPLY"

# A small fixed pseudo-random sequence (an LCG), so the scrap wall and the
# plants vary without changing from run to run. rnd N sets REPLY to 0..N-1.
rand_state=20240601
rnd() {
    rand_state=$(((rand_state * 1103515245 + 12345) % 2147483648))
    REPLY=$(((rand_state / 65536) % $1))
}

# Writing: no time stamps or other varying chunks; strong zlib settings.
png_out=(-strip -define png:exclude-chunks=date,time,tIME
         -define png:compression-level=9 -define png:compression-strategy=1
         -define png:compression-filter=5)

# Shared palette.
CREAM='#f3ead2'

# ---------------------------------------------------------------------------
# 1. The maker's card: "made by oxa" under a small mark (a ring with a
#    satellite) on a dark ground.
make_oxa() {
    local out="$img_dir/made_by_oxa.png"
    local amber='#e7a94b' teal='#5fb3a1'
    "$IM" -size 800x450 radial-gradient:'#242a32'-'#0b0d10' \
        -fill none -stroke "$amber" -strokewidth 7 -draw "circle 400,150 400,120" \
        -stroke none -fill '#1f242b' -draw "circle 422,128 422,114" \
        -fill "$teal" -draw "circle 422,128 422,119" \
        -fill '#3a4049' -draw "rectangle 330,212 470,213" \
        -font "$SANS" -pointsize 17 -kerning 6 -fill '#9aa3ad' \
        -gravity north -annotate +3+232 'MADE BY' \
        -font "$SANS_BOLD" -pointsize 78 -kerning 4 -fill "$CREAM" \
        -annotate +2+258 'oxa' \
        -gravity northwest \
        "${png_out[@]}" "PNG24:$out"
}

# ---------------------------------------------------------------------------
# 2. The graphics library's card: "made with raylib" in our own lettering,
#    on a panel inside a double frame, with soft light rays behind it.
make_raylib() {
    local out="$img_dir/made_w_raylib.png"
    local rays=() i angle x y
    # Rays from behind the panel, fanning outward all round.
    for i in $(seq 0 17); do
        angle=$((i * 20 + 5))
        x=$(awk -v a="$angle" 'BEGIN { printf "%d", 400 + 600 * cos(a * 3.14159265 / 180) }')
        y=$(awk -v a="$angle" 'BEGIN { printf "%d", 225 + 600 * sin(a * 3.14159265 / 180) }')
        rays+=(-draw "polygon 400,225 $x,$y $((x + (y - 225) / 12)),$((y - (x - 400) / 12))")
    done
    "$IM" -size 800x450 radial-gradient:'#1b3350'-'#080e17' \
        \( -size 800x450 xc:none -stroke none -fill '#ffffff0c' "${rays[@]}" -blur 0x6 \) -composite \
        -fill '#0c1624' -stroke '#d8e2ec' -strokewidth 3 -draw "roundrectangle 190,95 610,355 14,14" \
        -fill none -stroke '#5d7894' -strokewidth 1 -draw "roundrectangle 201,106 599,344 8,8" \
        -stroke none -fill '#9fb3c8' -font "$SANS" -pointsize 17 -kerning 6 \
        -gravity north -annotate +3+140 'MADE WITH' \
        -fill "$CREAM" -font "$MONO_BOLD" -pointsize 84 -kerning 0 \
        -annotate +0+178 'raylib' \
        -fill '#e7a94b' -draw "rectangle 372,290 428,292" \
        -fill '#7f98b2' -font "$SANS" -pointsize 14 -kerning 3 \
        -annotate +2+304 'graphics library' \
        -gravity northwest \
        "${png_out[@]}" "PNG24:$out"
}

# ---------------------------------------------------------------------------
# 3. The title card: "Greenhold" over the walled garden, the dam behind.
make_title() {
    local out="$img_dir/title.png"
    local M="" x y w h top slant c i j n kind lx
    emit() { M+="$*"$'\n'; }
    leaf() { # leaf X Y ANGLE LENGTH COLOUR
        emit "push graphic-context translate $1,$2 rotate $3 fill '$5' stroke none" \
             "ellipse $(($4 / 2)),0 $(($4 / 2)),$(($4 / 5 + 1)) 0,360 pop graphic-context"
    }
    # -- gradients
    emit "push defs"
    emit "push gradient 'dam' linear 0,180 0,360 stop-color '#bdb3a1' 0 stop-color '#6f685d' 1 pop gradient"
    emit "push gradient 'ground' linear 0,405 0,455 stop-color '#4a3a2b' 0 stop-color '#1f1812' 1 pop gradient"
    emit "push gradient 'plain' linear 0,320 0,380 stop-color '#8d7f6a' 0 stop-color '#5a5247' 1 pop gradient"
    emit "pop defs"
    # -- a few late stars
    for i in $(seq 0 28); do
        rnd 800; x=$REPLY; rnd 130; y=$((4 + REPLY)); rnd 3; n=$REPLY
        emit "stroke none fill '#ffffff$((50 + n * 20))' circle $x,$y $((x + 1)),$y"
    done
    # -- far ridge, hazy
    emit "fill '#8c8fb0' stroke none polygon 0,250 70,222 150,236 240,205 330,226 420,214 520,230 600,200 690,224 800,212 800,330 0,330"
    # -- the dam: face, lifts, joints, stains, parapet, tower, guards
    emit "push graphic-context fill 'url(#dam)' polygon 150,206 650,206 668,352 132,352 pop graphic-context"
    for y in 226 246 266 286 306 326; do
        emit "stroke '#5c55491e' stroke-width 1 line 140,$y 660,$y"
    done
    for x in 196 242 288 334 380 426 472 518 564 610; do
        emit "stroke '#5c55492a' stroke-width 1 line $x,208 $((x + (x - 400) / 22)),352"
    done
    for i in 0 1 2 3 4 5 6 7 8; do
        rnd 460; x=$((170 + REPLY)); rnd 70; h=$((40 + REPLY)); rnd 5; w=$((3 + REPLY))
        emit "stroke none fill '#3a332a22' rectangle $x,210 $((x + w)),$((210 + h))"
    done
    emit "stroke none fill '#6e675b' rectangle 146,196 654,208"
    emit "fill '#a8a091' rectangle 146,194 654,198"
    emit "stroke '#4c463e' stroke-width 1 line 146,186 654,186"
    for ((x = 150; x <= 650; x += 14)); do
        emit "stroke '#4c463e' stroke-width 1 line $x,186 $x,194"
    done
    emit "stroke none fill '#7d766a' rectangle 374,170 426,196"
    emit "fill '#544e45' polygon 368,172 432,172 426,165 374,165"
    emit "fill '#ffd47e' rectangle 383,177 392,186 rectangle 408,177 417,186"
    for x in 246 538; do
        emit "fill '#2a2b30' roundrectangle $((x - 4)),181 $((x + 4)),194 2,2"
        emit "fill '#2a2b30' rectangle $((x - 3)),175 $((x + 3)),180"
        emit "fill '#ff4a3a' rectangle $((x - 1)),176 $((x + 1)),178"
    done
    # -- the cliffs holding the dam
    emit "fill '#4a5266' polygon 0,168 40,160 90,176 128,184 156,200 150,250 140,300 132,360 0,360"
    emit "fill '#3d4456' polygon 0,210 60,204 112,228 136,262 130,360 0,360"
    emit "fill '#4a5266' polygon 800,150 760,158 712,172 672,188 646,202 652,250 664,300 670,360 800,360"
    emit "fill '#3d4456' polygon 800,196 744,200 700,226 664,264 670,360 800,360"
    # -- the dry plain between dam and garden
    emit "push graphic-context fill 'url(#plain)' polygon 0,330 130,340 670,340 800,330 800,420 0,420 pop graphic-context"
    # -- plants behind the wall: two trees, tall flowers, bean poles
    for x in 96 706; do
        emit "fill '#4b3523' rectangle $((x - 5)),250 $((x + 5)),330"
        emit "fill '#2f5a2e' circle $x,236 $((x + 40)),236"
        emit "fill '#3e7339' circle $((x - 22)),250 $((x + 6)),250"
        emit "fill '#3e7339' circle $((x + 24)),228 $((x + 52)),228"
        emit "fill '#4f8a43' circle $((x - 8)),214 $((x + 20)),214"
        emit "fill '#5f9d4e' circle $((x + 10)),244 $((x + 30)),244"
    done
    for x in 286 312 336 598 620; do
        rnd 30; top=$((240 + REPLY))
        emit "stroke '#3f6e34' stroke-width 3 line $x,330 $x,$top stroke none"
        leaf $x $((top + 30)) 200 26 '#4f8a43'
        leaf $x $((top + 48)) -20 24 '#4f8a43'
        emit "fill '#f0c24a' circle $x,$top $((x + 11)),$top"
        emit "fill '#7a4a22' circle $x,$top $((x + 5)),$top"
    done
    for x in 440 462 484 506; do
        emit "stroke '#7a5a3a' stroke-width 2 line $x,330 $((x + 3)),262 stroke none"
        for j in 0 1 2 3; do
            rnd 40; leaf $((x + 2)) $((270 + j * 14)) $((160 + REPLY + (j % 2) * 180)) 16 '#5a9a48'
        done
    done
    # -- the scrap-metal wall, on a layer of its own (shaded below)
    local back="$M"; M=""
    local colours=('#7c4a2e' '#6b7177' '#54706a' '#8a6a3c' '#5d5f66' '#934f33' '#707a6e' '#665247')
    x=-12
    while ((x < 800)); do
        rnd 50; w=$((36 + REPLY)); rnd 30; top=$((304 + REPLY)); rnd 15; slant=$((REPLY - 7))
        rnd ${#colours[@]}; c="${colours[$REPLY]}"; rnd 3; kind=$REPLY
        emit "fill '$c' stroke '#1e1915' stroke-width 1.5" \
             "polygon $x,$top $((x + w)),$((top + slant)) $((x + w)),414 $x,414 stroke none"
        case $kind in
        0) # corrugated sheet
            for ((lx = x + 4; lx < x + w - 2; lx += 7)); do
                emit "stroke '#ffffff22' stroke-width 2 line $lx,$((top + 3 + slant * (lx - x) / w)) $lx,412"
                emit "stroke '#00000030' stroke-width 2 line $((lx + 3)),$((top + 3 + slant * (lx - x) / w)) $((lx + 3)),412"
            done ;;
        1) # riveted plate
            for ((y = top + 10; y < 408; y += 16)); do
                emit "fill '#00000055' circle $((x + 6)),$y $((x + 8)),$y circle $((x + w - 6)),$y $((x + w - 4)),$y"
            done
            emit "stroke '#00000026' stroke-width 2 line $((x + 3)),$(((top + 414) / 2)) $((x + w - 3)),$(((top + 414) / 2))" ;;
        2) # braced panel
            emit "stroke '#00000038' stroke-width 3 line $((x + 4)),$((top + 8)) $((x + w - 4)),408" \
                 "line $((x + w - 4)),$((top + slant + 8)) $((x + 4)),408" ;;
        esac
        rnd 3
        if ((REPLY == 0)); then
            rnd 20; y=$((340 + REPLY * 3))
            emit "stroke none fill '#a8542a55' ellipse $((x + w / 2)),$y $((w / 3)),$((8 + REPLY / 2)) 0,360"
        fi
        x=$((x + w - 2))
    done
    local wall="$M"; M=""
    # -- vines over the wall top
    for i in $(seq 0 15); do
        rnd 760; x=$((20 + REPLY)); rnd 10; y=$((300 + REPLY))
        for j in 0 1 2 3 4; do
            rnd 360; n=$REPLY
            leaf $((x + j * 3)) $((y + j * 7)) $n 14 '#4c8c40'
        done
    done
    # -- ground and the garden's front beds
    emit "push graphic-context stroke none fill 'url(#ground)' rectangle 0,410 800,450 pop graphic-context"
    emit "fill '#00000040' rectangle 0,410 800,416"
    for i in $(seq 0 55); do
        rnd 800; x=$REPLY; rnd 12; h=$((6 + REPLY)); rnd 14; y=$((424 + REPLY))
        emit "stroke '#4f7f3c' stroke-width 1.5 line $x,$y $((x - 4)),$((y - h + 3))" \
             "line $x,$y $((x + 1)),$((y - h)) line $x,$y $((x + 5)),$((y - h + 4))"
    done
    for x in 40 170 640 760; do
        for j in $(seq 0 10); do
            rnd 120; n=$((200 + REPLY))
            leaf $x 428 $n $((26 + j)) "$(case $((j % 3)) in 0) echo '#3f7a3a';; 1) echo '#56934a';; *) echo '#6aa85a';; esac)"
        done
    done
    # -- the title
    "$IM" \( -size 800x190 gradient:'#16224a'-'#5a6f9f' \) \( -size 800x260 gradient:'#5a6f9f'-'#efb182' \) -append \
        \( -size 800x450 xc:black -fill '#8a6a40' -draw "circle 560,215 560,120" -blur 0x50 \) -compose Screen -composite \
        -compose Over -draw "$back" \
        \( -size 800x450 xc:none -draw "$wall" \
           \( -size 800x300 xc:none -size 800x116 gradient:'#00000000'-'#00000078' -size 800x34 xc:none -append \) \
           -compose Atop -composite \) -compose Over -composite \
        -draw "$M" \
        \( -size 800x450 xc:none -font "$SERIF_BOLD" -pointsize 92 -fill '#0a1230' \
           -gravity north -annotate +3+38 'Greenhold' -blur 0x5 \) -composite \
        -font "$SERIF_BOLD" -pointsize 92 -fill "$CREAM" -stroke '#0a1230' -strokewidth 1 \
        -gravity north -annotate +0+32 'Greenhold' -stroke none \
        -font "$SANS" -pointsize 15 -kerning 7 -fill '#dfe3ee' -annotate +4+140 'A TEXT ADVENTURE' \
        -gravity northwest \
        "${png_out[@]}" "PNG24:$out"
}

# ---------------------------------------------------------------------------
# The icon: a sprout over a strip of scrap wall, in a rounded square.
make_icon() {
    local out="$icon_dir/greenhold.png"
    local M=""
    emit() { M+="$*"$'\n'; }
    emit "push defs push gradient 'sky' linear 0,16 0,200 stop-color '#1f2f5c' 0 stop-color '#efb182' 1 pop gradient pop defs"
    emit "push graphic-context fill 'url(#sky)' stroke none roundrectangle 8,8 248,248 44,44 pop graphic-context"
    # the dam across the valley
    emit "stroke none fill '#a39a8a' polygon 40,118 216,118 226,190 30,190"
    emit "fill '#6e675b' rectangle 36,110 220,120"
    emit "fill '#4a5266' polygon 8,96 44,104 52,120 40,190 8,190"
    emit "fill '#4a5266' polygon 248,90 212,104 204,120 216,190 248,190"
    # the scrap wall
    emit "fill '#7c4a2e' polygon 8,176 62,170 62,248 8,248"
    emit "fill '#6b7177' polygon 60,172 112,178 112,248 60,248"
    emit "fill '#54706a' polygon 110,168 160,172 160,248 110,248"
    emit "fill '#8a6a3c' polygon 158,174 204,166 204,248 158,248"
    emit "fill '#934f33' polygon 202,170 248,176 248,248 202,248"
    emit "stroke '#00000040' stroke-width 3 line 120,172 120,240 line 130,172 130,240 line 140,172 140,240 line 150,172 150,240"
    # the sprout
    emit "stroke '#2f6a2c' stroke-width 9 fill none path 'M 128,236 C 128,200 126,170 128,132'"
    emit "stroke none fill '#4f9a45' path 'M 128,150 C 96,150 70,128 64,96 C 98,96 124,114 128,150 Z'"
    emit "fill '#6cbf5a' path 'M 128,132 C 134,98 160,70 198,66 C 196,104 168,130 128,132 Z'"
    emit "stroke '#2f6a2c' stroke-width 3 fill none path 'M 128,148 C 110,134 90,116 76,104'" \
         "path 'M 128,130 C 148,116 166,98 188,76'"
    "$IM" -size 256x256 xc:none -draw "$M" \
        \( -size 256x256 xc:none -fill white -draw "roundrectangle 8,8 248,248 44,44" \) \
        -compose DstIn -composite \
        \( -size 256x256 xc:none -fill none -stroke '#0b1326' -strokewidth 4 \
           -draw "roundrectangle 10,10 246,246 42,42" \) -compose Over -composite \
        "${png_out[@]}" "PNG32:$out"
}

make_oxa
make_raylib
make_title
make_icon
ls -l "$img_dir"/made_by_oxa.png "$img_dir"/made_w_raylib.png "$img_dir"/title.png \
    "$icon_dir"/greenhold.png
