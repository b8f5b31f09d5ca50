# Writes the NSIS macros that install and remove the product's files, one
# line per file, from the laid-out dist/ folder: the uninstaller removes
# exactly what the setup put there and never the whole folder, which may hold
# the user's own files.
#   cmake -DDIST=<dist folder> -DFILES=<top-level names, ;-separated>
#         -DFOLDERS=<folders shipped whole> -DOUT=<file.nsh> -P ProductFiles.cmake
cmake_minimum_required(VERSION 3.25)

set(install "")
set(remove "")
set(folders_to_remove "")

function(to_windows path out)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

foreach(name IN LISTS FILES)
  if(NOT EXISTS "${DIST}/${name}")
    message(FATAL_ERROR "${DIST}/${name} is missing: the setup would ship without it")
  endif()
  string(APPEND install "  SetOutPath \"$INSTDIR\"\n  File \"${DIST}/${name}\"\n")
  string(APPEND remove "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()

foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE shipped LIST_DIRECTORIES false RELATIVE "${DIST}" "${DIST}/${folder}/*")
  if(NOT shipped)
    message(FATAL_ERROR "${DIST}/${folder} is empty: the setup would ship without it")
  endif()
  list(SORT shipped)
  foreach(file IN LISTS shipped)
    get_filename_component(dir "${file}" DIRECTORY)
    to_windows("${dir}" wdir)
    to_windows("${file}" wfile)
    string(APPEND install "  SetOutPath \"$INSTDIR\\${wdir}\"\n  File \"${DIST}/${file}\"\n")
    string(APPEND remove "  Delete \"$INSTDIR\\${wfile}\"\n")
    # Every folder on the way up to the shipped one, removed when empty.
    while(NOT dir STREQUAL "" AND NOT dir IN_LIST folders_to_remove)
      list(APPEND folders_to_remove "${dir}")
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
  endforeach()
endforeach()

# Deepest first, so that a folder is empty by the time its turn comes.
list(SORT folders_to_remove ORDER DESCENDING)
foreach(dir IN LISTS folders_to_remove)
  to_windows("${dir}" wdir)
  string(APPEND remove "  RMDir \"$INSTDIR\\${wdir}\"\n")
endforeach()

file(WRITE "${OUT}.new" "; Made by ProductFiles.cmake from ${DIST}.\n!macro InstallProductFiles\n${install}!macroend\n\n!macro RemoveProductFiles\n${remove}!macroend\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
