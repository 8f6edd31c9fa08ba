# Removes what the last install put in place, exactly as its manifest lists it, then the game's own
# folders (the program folder, the data folder, share/doc/tidebreaker) once they are empty. Shared
# folders (share/applications, the icon theme, bin) stay, even those the install made. The manifest names the files without DESTDIR:
# give the same DESTDIR as the install had.
#   [DESTDIR=...] cmake -DMANIFEST=BUILD/install_manifest.txt -P scripts/uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (no install from this build).")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders "")
foreach(f IN LISTS files)
  set(f "$ENV{DESTDIR}${f}")
  if(IS_SYMLINK "${f}" OR EXISTS "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
  # Every folder from a folder named tidebreaker down to the file is the game's alone.
  get_filename_component(d "${f}" DIRECTORY)
  while(d MATCHES "/tidebreaker(/|$)")
    list(APPEND folders "${d}")
    get_filename_component(d "${d}" DIRECTORY)
  endwhile()
endforeach()
# Deepest first, so a folder is looked at after what it holds.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(d IN LISTS folders)
  file(GLOB left LIST_DIRECTORIES true "${d}/*" "${d}/.*")
  if(IS_DIRECTORY "${d}" AND NOT IS_SYMLINK "${d}" AND NOT left)
    message(STATUS "Removing ${d}/")
    file(REMOVE_RECURSE "${d}")  # empty: nothing but the folder goes
  endif()
endforeach()
file(REMOVE "${MANIFEST}")
