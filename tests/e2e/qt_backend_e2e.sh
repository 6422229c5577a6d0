#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end cases of the Qt window-system backend, driving qt_backend_demo under Xvfb.
#   qt_backend_e2e.sh CASE DEMO_BINARY CLOSE_HELPER CURSOR_HELPER OUTPUT_DIR
# (a helper path may be empty when it could not be built; its cases then skip)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"

case_name=$1
demo=$2
close_helper=$3
cursor_helper=$4
out=$5
e2e_init "qt_$case_name" "$out"

title='^Wingloft Backend Demo$'
client_colour='0,51,102'  # the demo's clear colour

start_demo() {
  e2e_start_display
  # A display that refuses the demo's first connection is replaced by e2e_start_app itself.
  WINGLOFT_QT_TRACE=1 e2e_start_app "$E2E_OUT/app.log" "$demo" "$@"
  main_window=""
  local end=$(($(date +%s%N) + 20 * 1000000000))
  while [ -z "$main_window" ] && [ "$(date +%s%N)" -lt "$end" ] && kill -0 "$APP_PID" 2>/dev/null; do
    main_window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$main_window" ] || sleep 0.05
  done
  [ -n "$main_window" ] || e2e_fail "the demo window did not appear"
  e2e_wait_log '^qt-trace: menubar "&Help"' 20 >/dev/null || e2e_fail "no menu bar report"
  local origin
  origin=$(e2e_wait_log '^qt-trace: window 1 .* client origin' 15) || e2e_fail "no window report"
  read -r client_x client_y <<<"$(sed -E 's/.*client origin ([-0-9]+) ([-0-9]+).*/\1 \2/' <<<"$origin")"
  # Input goes to the window under test.
  e2e_wait_log '^proc setfocus' 20 >/dev/null || e2e_fail "the window never got the focus"
}


open_popup() {
  local from cx cy bottom
  from=$(e2e_mark)
  read -r cx cy bottom <<<"$(e2e_menu_centre "$1")"
  xdotool mousemove "$cx" "$cy" click 1
  e2e_wait_log "^qt-trace: popup \"$1\"" 15 "$from" >/dev/null || e2e_fail "popup $1 did not open"
  e2e_wait_log '^proc entermenuloop' 15 "$from" >/dev/null || e2e_fail "no menu-loop start for $1"
}

close_popup() {
  local from
  from=$(e2e_mark)
  xdotool key Escape
  e2e_wait_log '^proc exitmenuloop' 15 "$from" >/dev/null || e2e_fail "no menu-loop end"
}

# Screenshot once a traced box is painted: the inside of its bottom-left corner shows the
# dialog background.
shot_dialog() {
  local name=$1 tag=$2 from=$3 line x y w h
  [[ "$tag" =~ ^[0-9]+$ ]] && tag="dialog $tag"
  line=$(e2e_wait_log "^qt-trace: $tag shown title .* client " 20 "$from") || e2e_fail "$tag not shown"
  read -r x y w h <<<"$(sed -E 's/.* client ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+)$/\1 \2 \3 \4/' <<<"$line")"
  e2e_shot_until "$name" $((x + 3)) $((y + h - 3)) '=' "$dialog_colour" ||
    e2e_fail "$tag is not on screen"
}

line_of() { grep -n -E -m 1 -e "$1" "$E2E_LOG" | cut -d: -f1; }

# Opens the dialog with KEY and types NAME: the dialog refuses it with a note of its own and
# stays open, nothing is chosen; CLOSE closes the note, Escape then cancels the dialog.
#   refused_name KEY open|save TITLE NAME CLOSE [SHOT]
refused_name() {
  local key=$1 kind=$2 title=$3 name=$4 close=$5 shot=${6:-} from note line
  from=$(e2e_mark)
  xdotool key "$key"
  e2e_wait_active "QFileDialog \"$title\"" 20 "$from" || e2e_fail "no $kind dialog"
  xdotool type --delay 10 "$name"
  xdotool key Return
  e2e_wait_active "QMessageBox \"$title\"" 20 "$from" || e2e_fail "no note refusing $name"
  note=$E2E_ACTIVE_AT
  e2e_no_log "^file $kind " "$from"
  [ -z "$shot" ] || e2e_shot "$shot"
  xdotool key "$close"
  # Without a window manager nobody hands the focus back to the dialog; give it to it.
  e2e_wait_windows_at_most "^$title\$" 1 10 || e2e_fail "the note did not close"
  xdotool windowfocus "$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)"
  e2e_wait_active "QFileDialog \"$title\"" 20 "$note" || e2e_fail "$kind dialog not back"
  xdotool key Escape
  line=$(e2e_wait_log "^file $kind " 15 "$from") || e2e_fail "no result after Escape"
  [[ "$line" == "file $kind cancelled "* ]] || e2e_fail "cancel: $line"
}

case "$case_name" in
  surface)
    start_demo --no-cursor-art
    gl=$(e2e_wait_log '^gl version' 20) || e2e_fail "no GL context on the window"
    grep -q 'Core Profile' <<<"$gl" || e2e_fail "not a core profile: $gl"
    major=$(sed -E 's/^gl version "([0-9]+)\.([0-9]+).*/\1/' <<<"$gl")
    minor=$(sed -E 's/^gl version "([0-9]+)\.([0-9]+).*/\2/' <<<"$gl")
    [ $((major * 10 + minor)) -ge 33 ] || e2e_fail "GL $major.$minor is older than 3.3"
    grep -q "^cursor 188 missing error 1814" "$E2E_LOG" || e2e_fail "missing cursor 188 not reported with its error"
    grep -q '^window .* client 1150x712 desktop 1280x1024' "$E2E_LOG" ||
      e2e_fail "client area is not 1150x712 on a 1280x1024 desktop"
    # Timer 0 at 33 ms: 30 ticks take about a second.
    start=$(date +%s%N)
    e2e_wait_log '^timer ticks=60' 20 >/dev/null || e2e_fail "window timer messages do not arrive"
    e2e_wait_log '^timer ticks=90' 20 >/dev/null || e2e_fail "window timer messages stopped"
    # A frame counted as drawn may still be on its way to the server: shoot until it is there.
    e2e_shot_until window $((client_x + 300)) $((client_y + 300)) '=' "$client_colour" ||
      e2e_fail "the client area does not show the presented frame"
    ;;

  surface_after_egl)
    # Another GL context current on the thread must not keep the window's from working.
    start_demo --egl-first
    e2e_wait_log '^surfaceless egl current 1' 15 >/dev/null || e2e_fail "no surfaceless EGL context"
    e2e_wait_log '^gl version "[0-9.]+ \(Core Profile\)' 20 >/dev/null ||
      e2e_fail "the window's context could not be made current after the EGL one"
    e2e_wait_log '^timer ticks=30 frames=[1-9]' 20 >/dev/null || e2e_fail "no frames drawn"
    # A frame counted as drawn may still be on its way to the server: shoot until it is there.
    e2e_shot_until window $((client_x + 300)) $((client_y + 300)) '=' "$client_colour" ||
      e2e_fail "the client area does not show the presented frame"
    ;;

  menus)
    start_demo
    titles=$(grep -E '^qt-trace: menubar ' "$E2E_LOG" | sed -E 's/^qt-trace: menubar ("[^"]*").*/\1/' | tr '\n' ' ')
    [ "$titles" = '"&File" "&Main" "&View" "&Change" "M&odels" "&Help" ' ] ||
      e2e_fail "menu bar titles: $titles"
    declare -A first_item=(
      ['&File']='"&Open Aircraft File\t O"'
      ['&Main']='"&Control Panel - Right Click"'
      ['&View']='"&Design Workshop\t D"'
      ['&Change']='"Current &View"'
      ['M&odels']='"&Cap 232"'
      ['&Help']='"&About"'
    )
    n=0
    for t in '&File' '&Main' '&View' '&Change' 'M&odels' '&Help'; do
      n=$((n + 1))
      from=$(e2e_mark)
      open_popup "$t"
      items=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -F -m 1 "qt-trace: popup \"$t\"")
      grep -q -F "items ${first_item[$t]}" <<<"$items" || e2e_fail "popup $t: $items"
      read -r cx cy bottom <<<"$(e2e_menu_centre "$t")"
      e2e_shot_until "popup_$n" "$cx" $((bottom + 10)) '!=' "$client_colour" ||
        e2e_fail "popup $t is not on screen"
      close_popup
    done
    # The View popup lists all seventeen items with their key texts.
    grep -q -F 'popup "&View" items "&Design Workshop\t D" "&Background\t F1" "B&uttons\t F2" "&Paint Booth\t F3" "&Choose Color\t F4" "&Next\t F5" "P&revious\t F6" "R&otate\t F7" "&Undo\t F8" "Redo\t Shift+F8" "Tri&m\t M" "R&eload Bitmaps\t F9" "&Side by side\t F10" "&Flight Simulator\t F11" "Rea&l Flight\t L" "Plane #&1\t 1" "Plane #&2\t 2"' "$E2E_LOG" ||
      e2e_fail "View popup items differ"
    # A check mark set by the program shows in Models: the mark's corner of the item, blank
    # before, has dark pixels after.
    mark_area() {
      local line x y w h
      line=$(e2e_wait_log '^qt-trace: popup "M&odels" item "&Cap 232" at' 15 "$1") ||
        e2e_fail "no geometry for the Cap 232 item"
      read -r x y w h <<<"$(sed -E 's/.* at ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+) .*/\1 \2 \3 \4/' <<<"$line")"
      echo "$h" "$x" "$y" "$(sed -E 's/.*checked ([01])$/\1/' <<<"$line")"
    }
    # The darkest grey in the item's check column (inside the popup's border).
    darkest() { convert "$E2E_OUT/$1.png" -crop "$(($2 - 8))x$(($2 - 8))+$(($3 + 4))+$(($4 + 4))" -colorspace Gray -format '%[fx:int(255*minima)]' info:; }
    from=$(e2e_mark)
    open_popup 'M&odels'
    read -r h mx my checked <<<"$(mark_area "$from")"
    [ "$checked" = 0 ] || e2e_fail "Cap 232 checked before the program checked it"
    e2e_shot_until models_unchecked $((mx + h / 2)) $((my + h / 2)) '!=' "$client_colour" ||
      e2e_fail "Models popup not on screen"
    blank=$(darkest models_unchecked "$h" "$mx" "$my")
    close_popup
    from=$(e2e_mark)
    xdotool key 1
    e2e_wait_log '^check 40064 1' 15 "$from" >/dev/null || e2e_fail "check command not handled"
    open_popup 'M&odels'
    read -r h mx my checked <<<"$(mark_area "$from")"
    [ "$checked" = 1 ] || e2e_fail "the Qt action of Cap 232 is not checked"
    end=$(($(date +%s%N) + 10000000000))
    while :; do
      e2e_shot models_checked
      marked=$(darkest models_checked "$h" "$mx" "$my")
      [ "$marked" -lt 100 ] && break
      [ "$(date +%s%N)" -lt "$end" ] || e2e_fail "no check mark drawn (darkest $marked, unchecked $blank)"
      sleep 0.05
    done
    [ "$blank" -gt 150 ] || e2e_fail "the unchecked item already shows a dark mark ($blank)"
    close_popup
    ;;

  accelerator)
    start_demo
    from=$(e2e_mark)
    xdotool key F1
    e2e_wait_log '^proc command id=40007 accelerator=1' 15 "$from" >/dev/null ||
      e2e_fail "F1 did not reach the program as command 40007"
    # Input keeps its order: once a later key is in, F1 cannot still come as a key-down.
    xdotool key x
    e2e_wait_log '^proc keydown key=88 ' 15 "$from" >/dev/null || e2e_fail "x missing"
    e2e_no_log '^proc keydown key=112 ' "$from"
    # Accelerators are plain keys: with SHIFT the key goes to the key handlers.
    from=$(e2e_mark)
    xdotool key shift+F1
    e2e_wait_log '^proc keydown key=112 ' 15 "$from" >/dev/null || e2e_fail "shift+F1 keydown missing"
    e2e_no_log '^proc command id=40007' "$from"
    from=$(e2e_mark)
    xdotool key q
    e2e_wait_log '^proc command id=40006 accelerator=1' 15 "$from" >/dev/null || e2e_fail "Q missing"
    e2e_wait_exit 20 || e2e_fail "the demo did not end after Q"
    [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
    ;;

  about)
    start_demo
    open_popup '&Help'
    from=$(e2e_mark)
    xdotool key a
    e2e_wait_log '^qt-trace: dialog 145 shown title "Wingloft"' 20 "$from" >/dev/null ||
      e2e_fail "About box not shown"
    e2e_wait_log '^qt-trace: dialog 145 button "OK" default 1' 15 "$from" >/dev/null ||
      e2e_fail "no default OK button"
    texts=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep '^qt-trace: dialog 145 text ')
    [ "$texts" = 'qt-trace: dialog 145 text "Wingloft  Demo \nVersion 1.3"' ] ||
      e2e_fail "About texts: $texts"
    grep -q '^qt-trace: dialog 145 icon 32x32' "$E2E_LOG" || e2e_fail "no icon in the About box"
    # The command arrives after the menu loop has ended (the program is not paused then).
    [ "$(line_of '^proc exitmenuloop')" -lt "$(line_of '^proc command id=40009 accelerator=0')" ] ||
      e2e_fail "command 40009 arrived inside the menu loop"
    shot_dialog about 145 "$from"
    ok=$(grep -m 1 '^qt-trace: dialog 145 button "OK"' "$E2E_LOG" | sed -E 's/.* at ([0-9]+) ([0-9]+)$/\1 \2/')
    read -r bx by <<<"$ok"
    xdotool mousemove "$bx" "$by" click 1
    e2e_wait_log '^dialog 145 returned 1' 15 "$from" >/dev/null || e2e_fail "OK did not close the box"
    ;;

  help_dialogs)
    start_demo
    open_popup '&Help'
    from=$(e2e_mark)
    xdotool key d
    e2e_wait_log '^qt-trace: dialog 148 button "OK" default 1' 20 "$from" >/dev/null ||
      e2e_fail "Demo Help not shown"
    grep -q '^qt-trace: dialog 148 shown title "Demo Help - Tips"' "$E2E_LOG" || e2e_fail "title"
    count=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -c '^qt-trace: dialog 148 text ')
    [ "$count" = 16 ] || e2e_fail "Demo Help shows $count texts, not 16"
    first=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -m 1 '^qt-trace: dialog 148 text ')
    [ "$first" = 'qt-trace: dialog 148 text "Demo Program Help"' ] || e2e_fail "first text: $first"
    e2e_wait_active 'QDialog "Demo Help - Tips"' 20 "$from" || e2e_fail "Demo Help not active"
    shot_dialog demo_help 148 "$from"
    xdotool key Escape
    e2e_wait_log '^dialog 148 returned 2' 15 "$from" >/dev/null || e2e_fail "Escape did not cancel"

    open_popup '&Help'
    from=$(e2e_mark)
    xdotool key e
    e2e_wait_log '^qt-trace: dialog 147 button "OK" default 1' 20 "$from" >/dev/null ||
      e2e_fail "Design Workshop Help not shown"
    count=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -c '^qt-trace: dialog 147 text ')
    [ "$count" = 15 ] || e2e_fail "Design Workshop Help shows $count texts, not 15"
    grep -q '^qt-trace: dialog 147 text "Design Workshop Help"' "$E2E_LOG" || e2e_fail "heading"
    e2e_wait_active 'QDialog "Wingloft"' 20 "$from" || e2e_fail "Workshop Help not active"
    shot_dialog workshop_help 147 "$from"
    xdotool key Escape
    e2e_wait_log '^dialog 147 returned 2' 15 "$from" >/dev/null || e2e_fail "Escape did not cancel"

    # Enter presses the default button.
    open_popup '&Help'
    from=$(e2e_mark)
    xdotool key e
    e2e_wait_active 'QDialog "Wingloft"' 20 "$from" || e2e_fail "not shown again"
    xdotool key Return
    e2e_wait_log '^dialog 147 returned 1' 15 "$from" >/dev/null || e2e_fail "Enter did not press OK"

    # The close box is the cancel request.
    if [ -n "$close_helper" ]; then
      open_popup '&Help'
      from=$(e2e_mark)
      xdotool key d
      e2e_wait_log '^qt-trace: dialog 148 button' 20 "$from" >/dev/null || e2e_fail "not shown again"
      box=$(e2e_wait_window '^Demo Help - Tips$' 5) || e2e_fail "dialog window not found"
      "$close_helper" "$box"
      e2e_wait_log '^dialog 148 returned 2' 15 "$from" >/dev/null || e2e_fail "close box did not cancel"
    fi
    ;;

  messagebox)
    start_demo
    open_popup '&Main'
    from=$(e2e_mark)
    xdotool key c
    e2e_wait_log '^qt-trace: messagebox shown title "Error"' 20 "$from" >/dev/null ||
      e2e_fail "box without caption did not get the default caption"
    grep -q '^qt-trace: messagebox text "Proceed with the test?"' "$E2E_LOG" || e2e_fail "text"
    e2e_wait_active 'QMessageBox "Error"' 20 "$from" || e2e_fail "box not active"
    shot_dialog messagebox messagebox "$from"
    xdotool key Return
    e2e_wait_log '^messagebox returned 1' 15 "$from" >/dev/null || e2e_fail "Enter is not OK"
    open_popup '&Main'
    from=$(e2e_mark)
    xdotool key c
    e2e_wait_active 'QMessageBox "Error"' 20 "$from" || e2e_fail "not shown again"
    shown=$E2E_ACTIVE_AT
    xdotool key Escape
    e2e_wait_log '^messagebox returned 2' 15 "$from" >/dev/null || e2e_fail "Escape is not Cancel"
    # The owner gets the activation back, so frames and keys go on (the menu closing before
    # the box may have set the focus too: only a later one counts).
    e2e_wait_log '^proc setfocus' 15 "$shown" >/dev/null || e2e_fail "focus not returned"
    ;;

  color)
    start_demo
    from=$(e2e_mark)
    xdotool key F4
    e2e_wait_log '^qt-trace: colordialog shown' 20 "$from" >/dev/null || e2e_fail "no colour dialog"
    grep -q '^qt-trace: colordialog initial 0x000000ff' "$E2E_LOG" || e2e_fail "initial colour"
    e2e_wait_active 'QColorDialog' 20 "$from" || e2e_fail "colour dialog not active"
    shot_dialog color_dialog colordialog "$from"
    # Add the current colour (the initial red) to the first custom slot, then confirm.
    xdotool key alt+a
    e2e_wait_log '^qt-trace: colordialog clicked "&Add to Custom Colors"' 15 "$from" >/dev/null ||
      e2e_fail "Add to Custom Colors not pressed"
    xdotool key Return
    line=$(e2e_wait_log '^color confirmed=' 15 "$from") || e2e_fail "no colour result"
    expected='color confirmed=1 color=000000ff custom=000000ff,00202020,00303030,00404040,00505050,00606060,00707070,00808080,00909090,00a0a0a0,00b0b0b0,00c0c0c0,00d0d0d0,00e0e0e0,00f0f0f0,00010100 changed=1'
    [ "$line" = "$expected" ] || e2e_fail "colour round trip: $line"
    # Cancelled: the colour stays, the custom colours come back as they went in.
    from=$(e2e_mark)
    xdotool key F4
    e2e_wait_active 'QColorDialog' 20 "$from" || e2e_fail "not shown again"
    xdotool key Escape
    line=$(e2e_wait_log '^color confirmed=' 15 "$from") || e2e_fail "no colour result"
    [ "$line" = "${expected/confirmed=1/confirmed=0}" ] || [ "$line" = "$(sed 's/confirmed=1/confirmed=0/; s/changed=1/changed=0/' <<<"$expected")" ] ||
      e2e_fail "cancelled colour dialog: $line"
    ;;

  files)
    start_demo
    dir="$E2E_OUT/planes"
    rm -rf "$dir"
    mkdir -p "$dir"
    : >"$dir/plane.akf"
    from=$(e2e_mark)
    xdotool key o
    e2e_wait_log '^qt-trace: filedialog shown title "Open Aircraft File"' 20 "$from" >/dev/null ||
      e2e_fail "no open dialog"
    grep -q -F 'filters "Aircraft Files (*.akf) (*.akf)|All Files (*.*) (*)"' "$E2E_LOG" || e2e_fail "filters"
    e2e_wait_active 'QFileDialog "Open Aircraft File"' 20 "$from" || e2e_fail "open dialog not active"
    shot_dialog open_dialog filedialog "$from"
    # A name without extension gets "akf".
    xdotool type --delay 10 "$dir/plane"
    xdotool key Return
    line=$(e2e_wait_log '^file open ' 15 "$from") || e2e_fail "no open result"
    [ "$line" = "file open chosen path=\"$dir/plane.akf\" title=\"plane.akf\" error=0 cwd=\"$dir\"" ] ||
      e2e_fail "open: $line"
    # A file that does not exist is refused inside the dialog, and so is a double quote.
    refused_name o open 'Open Aircraft File' "$dir/missing.akf" Escape open_missing
    refused_name v save 'Save Aircraft File' "$dir/we\"ird" Return save_bad_name
    [ "$(ls "$dir")" = "plane.akf" ] || e2e_fail "something was saved: $(ls "$dir")"
    # Saving over a file asks first.
    from=$(e2e_mark)
    xdotool key v
    e2e_wait_log '^qt-trace: filedialog shown title "Save Aircraft File"' 20 "$from" >/dev/null ||
      e2e_fail "no save dialog"
    e2e_wait_active 'QFileDialog "Save Aircraft File"' 20 "$from" || e2e_fail "save dialog not active"
    xdotool type --delay 10 "$dir/plane"
    xdotool key Return
    # Saving over a file asks first; nothing is chosen until the answer.
    e2e_wait_active 'QMessageBox "Save Aircraft File"' 20 "$from" || e2e_fail "no overwrite question"
    e2e_no_log '^file save ' "$from"
    e2e_shot save_overwrite
    xdotool key alt+y
    line=$(e2e_wait_log '^file save ' 15 "$from") || e2e_fail "no save result"
    [ "$line" = "file save chosen path=\"$dir/plane.akf\" title=\"plane.akf\" error=0 cwd=\"$dir\"" ] ||
      e2e_fail "save: $line"
    # Over a link, the question names the file that will really be replaced.
    mkdir -p "$dir/real"
    : >"$dir/real/plane.akf"
    ln -s real/plane.akf "$dir/link.akf"
    from=$(e2e_mark)
    xdotool key v
    e2e_wait_active 'QFileDialog "Save Aircraft File"' 20 "$from" || e2e_fail "save dialog not active"
    xdotool type --delay 10 "$dir/link"
    xdotool key Return
    e2e_wait_active 'QMessageBox "Save Aircraft File"' 20 "$from" || e2e_fail "no question for the link"
    line=$(e2e_wait_log '^qt-trace: overwrite text ' 10 "$from") || e2e_fail "no question text"
    want='qt-trace: overwrite text "link.akf already exists.\nDo you want to replace it?\n\n'
    want+="Through a link, the file replaced is $dir/real/plane.akf.\""
    [ "$line" = "$want" ] || e2e_fail "the question does not name the link's file: $line"
    e2e_shot save_overwrite_link
    xdotool key alt+y
    line=$(e2e_wait_log '^file save ' 15 "$from") || e2e_fail "no save result for the link"
    [[ "$line" == "file save chosen path=\"$dir/link.akf\" "* ]] || e2e_fail "save over the link: $line"
    ;;

  input)
    start_demo
    from=$(e2e_mark)
    xdotool mousemove $((client_x + 100)) $((client_y + 50))
    e2e_wait_log '^proc mousemove x=100 y=50 buttons=0' 15 "$from" >/dev/null ||
      e2e_fail "mouse move not in client coordinates"
    # The request comes first, for the window's client area, with the cursor already there.
    before=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -m 1 -B 1 '^proc mousemove x=100 y=50' | head -n 1)
    [ "$before" = 'proc setcursor window=1 hit=1 message=512 x=100 y=50' ] ||
      e2e_fail "no set-cursor request with the real position before the move: $before"
    from=$(e2e_mark)
    xdotool click 1 click 3 click 4
    e2e_wait_log '^proc mousewheel delta=120' 15 "$from" >/dev/null || e2e_fail "wheel"
    seq=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -E '^proc (l|r)button' | tr '\n' '|')
    [ "$seq" = 'proc lbuttondown x=100 y=50 buttons=1|proc lbuttonup x=100 y=50 buttons=0|proc rbuttondown x=100 y=50 buttons=2|proc rbuttonup x=100 y=50 buttons=0|' ] ||
      e2e_fail "buttons: $seq"
    # Captured during a left drag: moves, even outside the client, come without set-cursor.
    from=$(e2e_mark)
    xdotool mousedown 1
    xdotool mousemove $((client_x + 100)) $((client_y - 40))
    e2e_wait_log '^proc mousemove x=100 y=-40 buttons=1' 15 "$from" >/dev/null ||
      e2e_fail "captured move outside the client not reported"
    xdotool mouseup 1
    e2e_wait_log '^proc lbuttonup' 15 "$from" >/dev/null || e2e_fail "no button up"
    e2e_no_log '^proc setcursor' "$from"
    xdotool mousemove $((client_x + 100)) $((client_y + 50))
    e2e_wait_log '^proc setcursor' 15 "$from" >/dev/null || e2e_fail "no set-cursor after release"
    from=$(e2e_mark)
    xdotool key x shift+x
    e2e_wait_log '^proc char char=88' 15 "$from" >/dev/null || e2e_fail "shift+x"
    keys=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -E '^proc (keydown|char)' | tr '\n' '|')
    [ "$keys" = 'proc keydown key=88 repeat=0|proc char char=120|proc keydown key=16 repeat=0|proc keydown key=88 repeat=0|proc char char=88|' ] ||
      e2e_fail "keys: $keys"
    # Auto-repeat: repeated key-downs and one key-up at the end.
    from=$(e2e_mark)
    xdotool keydown Left
    e2e_wait_log '^proc keydown key=37 repeat=1' 20 "$from" >/dev/null || e2e_fail "no auto-repeat"
    for i in $(seq 200); do
      [ "$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -c '^proc keydown key=37')" -ge 3 ] && break
      sleep 0.05
    done
    xdotool keyup Left
    e2e_wait_log '^proc keyup key=37' 15 "$from" >/dev/null || e2e_fail "no key-up"
    downs=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -c '^proc keydown key=37')
    ups=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -c '^proc keyup key=37')
    [ "$downs" -ge 3 ] && [ "$ups" = 1 ] || e2e_fail "auto-repeat: $downs downs, $ups ups"
    # Numeric-pad keys are their own accelerators.
    from=$(e2e_mark)
    xdotool key KP_Add KP_Subtract KP_2
    e2e_wait_log '^proc command id=40036 accelerator=1' 15 "$from" >/dev/null || e2e_fail "pad 2"
    cmds=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep '^proc command' | tr '\n' '|')
    [ "$cmds" = 'proc command id=40042 accelerator=1|proc command id=40043 accelerator=1|proc command id=40036 accelerator=1|' ] ||
      e2e_fail "pad commands: $cmds"
    # Resizes nobody asked for are sizing: each burst opens with its begin, sends its sizes and
    # closes with its end once quiet. Whether the two land in one burst or two, and whether
    # the display reports the first size at all before the second replaces it, depends on
    # the machine's load; the shape of the bursts, the order of the sizes and the last one
    # do not.
    from=$(e2e_mark)
    xdotool windowsize "$main_window" 900 600
    xdotool windowsize "$main_window" 950 650
    end=$(e2e_wait_log '^proc exitsizemove client=950x' 20 "$from") || e2e_fail "no end of sizing at 950"
    menu_h=$((650 - $(sed -E 's/.*client=[0-9]+x([0-9]+)/\1/' <<<"$end")))
    sizes=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -E '^proc (entersizemove|exitsizemove|size)' |
      sed -E 's/^proc entersizemove.*/E/; s/^proc exitsizemove.*/X/; s/^proc size kind=0 w=([0-9]+) h=([0-9]+)$/\1x\2/' | tr '\n' ' ')
    small="900x$((600 - menu_h))" large="950x$((650 - menu_h))"
    grep -q -E "^(E ($small )+X )?E ($small )*($large )+X $" <<<"$sizes" || e2e_fail "sizing: $sizes"
    # A resize the program asks for is no sizing burst.
    from=$(e2e_mark)
    xdotool key r
    e2e_wait_log '^setwindowpos client 800x' 15 "$from" >/dev/null || e2e_fail "SetWindowPos"
    # Two keys as sync points: after the first the program has sent its resize to the
    # server, so the window system's answer to it arrives before the second.
    xdotool key x
    e2e_wait_log '^proc keyup key=88' 15 "$from" >/dev/null || e2e_fail "sync key 1"
    sync=$(e2e_mark)
    xdotool key x
    e2e_wait_log '^proc keyup key=88' 15 "$sync" >/dev/null || e2e_fail "sync key 2"
    e2e_no_log '^proc entersizemove' "$from"
    ;;

  cursors)
    [ -n "$cursor_helper" ] || { echo "SKIP: x_cursor_info was not built (no XFIXES)"; exit 77; }
    start_demo --cursor-art --idle
    grep -q '^cursor 188 missing' "$E2E_LOG" && e2e_fail "the cursor picture was not loaded"
    # The cursor the X server shows after a move, for each choice of the program.
    # Polls the cursor the server shows until it passes the test (a regex, or "!=TEXT").
    cursor_until() {
      local want=$1 got i
      for i in $(seq 200); do
        got=$("$cursor_helper")
        if [[ "$want" == '!='* ]]; then [ "$got" != "${want#!=}" ] && break
        else grep -q -E -e "$want" <<<"$got" && break; fi
        sleep 0.05
      done
      echo "$got"
    }
    show() {
      local from
      from=$(e2e_mark)
      xdotool key "$1"
      xdotool mousemove $((client_x + 200 + $2)) $((client_y + 200))
      e2e_wait_log '^proc mousemove' 15 "$from" >/dev/null || e2e_fail "no move after key $1"
      cursor_until "$3"
    }
    arrow=$(show a 0 '^cursor ')
    wait_cursor=$(show w 1 "!=$arrow")
    image=$(show g 2 '^cursor 32x32 hot 7 11 ')
    echo "arrow: $arrow / wait: $wait_cursor / image: $image"
    [ "$arrow" != "$wait_cursor" ] || e2e_fail "wait cursor looks like the arrow: $wait_cursor"
    grep -q '^cursor 32x32 hot 7 11 opaque 63 ' <<<"$image" || e2e_fail "image cursor: $image"
    from=$(e2e_mark)
    xdotool key h
    e2e_wait_log '^showcursor -1' 15 "$from" >/dev/null || e2e_fail "ShowCursor(false) not handled"
    hidden=$(cursor_until ' opaque 0 ')
    grep -q ' opaque 0 ' <<<"$hidden" || e2e_fail "hidden cursor still visible: $hidden"
    from=$(e2e_mark)
    xdotool key h
    e2e_wait_log '^showcursor 0' 15 "$from" >/dev/null || e2e_fail "ShowCursor(true) not handled"
    [ "$(cursor_until "!=$hidden")" = "$image" ] || e2e_fail "cursor not shown again"
    ;;

  close)
    [ -n "$close_helper" ] || { echo "SKIP: x_close_window was not built (no Xlib)"; exit 77; }
    start_demo
    from=$(e2e_mark)
    "$close_helper" "$main_window"
    e2e_wait_log '^proc close' 15 "$from" >/dev/null || e2e_fail "close box did not send the close request"
    e2e_wait_exit 20 || e2e_fail "the demo did not end"
    [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
    grep -q '^proc destroy' "$E2E_LOG" || e2e_fail "window not destroyed by the program"
    ;;

  window_manager)
    # Under a real window manager: frame, close box, minimise and restore.
    for tool in openbox wmctrl; do
      command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    e2e_start_display_with_wm
    WINGLOFT_QT_TRACE=1 e2e_start_app "$E2E_OUT/app.log" "$demo"
    main_window=$(e2e_wait_window "$title" 20) || e2e_fail "the demo window did not appear"
    shown=$(e2e_wait_log '^qt-trace: window 1 .* client origin' 20) || e2e_fail "no window report"
    # The frame appears after creation; the client keeps the size the program asked for.
    grep -q ' size 1150 712 frame ' <<<"$shown" || e2e_fail "client size changed: $shown"
    # The frame's extents may come after the first exposure, in their own report.
    if grep -q ' frame 0 0 0 0$' <<<"$shown"; then
      e2e_wait_log '^qt-trace: window 1 frame .*[1-9]' 20 >/dev/null ||
        e2e_fail "no window-manager frame seen: $shown"
    fi
    e2e_wait_log '^proc setfocus' 20 >/dev/null || e2e_fail "no focus"
    # The manager placing its frame moves the client once: the program is told of no drag.
    if e2e_wait_log '^qt-trace: window 1 moved ' 5 >/dev/null; then
      e2e_no_log '^proc entersizemove'
    fi
    # Where the client stands now: the manager may have moved it since the first report.
    read -r fx fy <<<"$(grep -E '^qt-trace: window 1 (title .* )?(moved )?client origin' "$E2E_LOG" | tail -n 1 |
      sed -E 's/.*client origin ([-0-9]+) ([-0-9]+).*/\1 \2/')"
    e2e_shot_until framed $((fx + 300)) $((fy + 300)) '=' "$client_colour" ||
      e2e_fail "the framed window does not show its frames"
    from=$(e2e_mark)
    xdotool windowminimize "$main_window"
    e2e_wait_log '^proc size kind=1 w=0 h=0' 15 "$from" >/dev/null || e2e_fail "minimise not reported"
    from=$(e2e_mark)
    wmctrl -i -a "$main_window"
    e2e_wait_log '^proc size kind=0 w=1150 h=712' 15 "$from" >/dev/null || e2e_fail "restore not reported"
    from=$(e2e_mark)
    wmctrl -i -c "$main_window"
    e2e_wait_log '^proc close' 15 "$from" >/dev/null || e2e_fail "close box did not ask the program"
    e2e_wait_exit 20 || e2e_fail "the demo did not end"
    [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
    ;;

  idle)
    start_demo --idle
    # Start-up work (the first paints of the menu bar and the window) may still be running
    # on a slow machine: wait until a quarter second passes with at most one tick of CPU.
    # A wait that spins never gets there, and the measurement below then fails.
    settle_end=$(($(date +%s) + 15))
    read -r u0 s0 <<<"$(awk '{print $14, $15}' "/proc/$APP_PID/stat")"
    while [ "$(date +%s)" -lt "$settle_end" ]; do
      sleep 0.25
      read -r u1 s1 <<<"$(awk '{print $14, $15}' "/proc/$APP_PID/stat")"
      [ $(((u1 + s1) - (u0 + s0))) -le 1 ] && break
      u0=$u1 s0=$s1
    done
    # The CPU time the waiting program uses over a fixed window of wall time (a measurement,
    # not a wait for something).
    read -r u1 s1 <<<"$(awk '{print $14, $15}' "/proc/$APP_PID/stat")"
    sleep 1.5
    read -r u2 s2 <<<"$(awk '{print $14, $15}' "/proc/$APP_PID/stat")"
    used=$(((u2 + s2) - (u1 + s1)))
    hz=$(getconf CLK_TCK)
    echo "idle wait used $used ticks of $((3 * hz / 2)) in 1.5 s"
    # A spinning wait would use all of them.
    [ "$used" -lt $((3 * hz / 20)) ] || e2e_fail "the wait for messages burns CPU: $used ticks"
    from=$(e2e_mark)
    xdotool key x
    e2e_wait_log '^proc keydown key=88' 15 "$from" >/dev/null || e2e_fail "the wait did not wake for input"
    ;;

  *)
    e2e_fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
exit 0
