# Fails while a text marked for translation in the sources has no Simplified
# Chinese translation: lupdate brings a copy of the .ts source up to date
# with the sources (the tracked file stays as it is), and every message of
# the copy must be translated.
#
#   cmake -DLUPDATE=... -DSOURCES=<src folder> -DTS=<.ts file> -DCOPY=<scratch file> -P TranslationsComplete.cmake
file(COPY_FILE "${TS}" "${COPY}")
execute_process(COMMAND "${LUPDATE}" -silent -locations none -no-obsolete "${SOURCES}" -ts "${COPY}"
                COMMAND_ERROR_IS_FATAL ANY)
file(READ "${COPY}" messages)
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<extracomment>[^<]*</extracomment>[^<]*)?<translation type=\"unfinished\""
       untranslated "${messages}")
if(untranslated)
  list(TRANSFORM untranslated REPLACE "^<source>([^<]*)</source>.*" "  \\1")
  list(JOIN untranslated "\n" listed)
  message(FATAL_ERROR "Texts without a translation in ${TS} (refresh it with "
                      "cmake --build build --target px9_update_translations, then translate them):\n${listed}")
endif()
