# The sound clips are made by the build from tools/make_sounds.sh (sox tones and espeak-ng
# voices) into assets/sounds, where the game and the install find them. The step reruns only
# when the maker changes or a clip is missing; the list of clips is read from the maker.
find_program(MUFFORA_SOX sox)
find_program(MUFFORA_ESPEAK espeak-ng)
find_program(MUFFORA_BASH bash REQUIRED)
if(NOT MUFFORA_SOX OR NOT MUFFORA_ESPEAK)
  message(FATAL_ERROR "The game's sounds are made with sox and espeak-ng: install sox, libsox-fmt-all "
    "and espeak-ng (scripts/setup.sh installs everything the build needs).")
endif()

set(MUFFORA_SOUND_MAKER ${CMAKE_SOURCE_DIR}/tools/make_sounds.sh)
set(MUFFORA_SOUNDS_DIR ${CMAKE_SOURCE_DIR}/assets/sounds)
# Reconfigure when the maker changes, so a clip it adds or drops is in the list.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MUFFORA_SOUND_MAKER})

# Each clip is one line of the maker that names it: `ogg "$TMP/x.wav" NAME`, `ogg_loop ...`,
# `say NAME "Words"` or `tune NAME ...`.
file(READ ${MUFFORA_SOUND_MAKER} maker)
string(REGEX MATCHALL "\n(ogg|ogg_loop) \"[^\"\n]*\" [A-Za-z0-9_]+|\n(say|tune) [A-Za-z0-9_]+" clip_lines "${maker}")
set(MUFFORA_SOUND_FILES)
foreach(line IN LISTS clip_lines)
  string(REGEX REPLACE ".* ([A-Za-z0-9_]+)$" "\\1" clip "${line}")
  list(APPEND MUFFORA_SOUND_FILES ${MUFFORA_SOUNDS_DIR}/${clip}.ogg)
endforeach()
list(REMOVE_DUPLICATES MUFFORA_SOUND_FILES)
if(NOT MUFFORA_SOUND_FILES)
  message(FATAL_ERROR "No clip found in ${MUFFORA_SOUND_MAKER}")
endif()

add_custom_command(
  OUTPUT ${MUFFORA_SOUND_FILES}
  COMMAND ${MUFFORA_BASH} ${MUFFORA_SOUND_MAKER} ${MUFFORA_SOUNDS_DIR}
  DEPENDS ${MUFFORA_SOUND_MAKER}
  COMMENT "Making the game's sound clips"
  VERBATIM)
add_custom_target(muffora_sounds ALL DEPENDS ${MUFFORA_SOUND_FILES})
