# Run by `cmake --install': copies the staged data directory VO_STAGE of
# the build tree, links resolved, into VO_DEST under the install prefix.
# Whatever the stage holds at install time is installed, so data files
# that new folders add need no install rule of their own.  Installed files
# keep their build times, so the compiled Scheme files stay newer than
# their sources.
file(GLOB_RECURSE entries FOLLOW_SYMLINKS LIST_DIRECTORIES true
  RELATIVE ${VO_STAGE} ${VO_STAGE}/*)
list(SORT entries)
set(dest "${CMAKE_INSTALL_PREFIX}/${VO_DEST}")
# Installing the contents of an empty directory makes a directory.
set(empty "${VO_EMPTY_DIR}")
file(MAKE_DIRECTORY "${empty}")
file(INSTALL DESTINATION "${dest}" TYPE DIRECTORY FILES "${empty}/")
foreach(entry IN LISTS entries)
  get_filename_component(name "${entry}" NAME)
  get_filename_component(sub "${entry}" DIRECTORY)
  # Hidden files are left behind by tools (font caches), not data.
  if(name MATCHES "^\\." OR entry MATCHES "/\\.")
    continue()
  endif()
  if(IS_DIRECTORY "${VO_STAGE}/${entry}")
    file(INSTALL DESTINATION "${dest}/${entry}" TYPE DIRECTORY
      FILES "${empty}/")
  else()
    file(REAL_PATH "${VO_STAGE}/${entry}" real)
    file(INSTALL DESTINATION "${dest}/${sub}" TYPE FILE RENAME "${name}"
      FILES "${real}")
  endif()
endforeach()
