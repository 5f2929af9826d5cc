# The include check of the core's layers:
#   cmake -DSOURCE_DIR=<tree> -DLAYER_TABLE=<layers.cmake> -P CheckLayers.cmake
# Reads every #include "..." of the *.h and *.cpp files in each layer's folders and fails on one
# that names a folder outside the layer and the layers below it (an include without a folder
# names a file beside the includer and always passes).
cmake_minimum_required(VERSION 3.22)
if(NOT SOURCE_DIR OR NOT LAYER_TABLE)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DLAYER_TABLE=... -P CheckLayers.cmake")
endif()
include(${LAYER_TABLE})

set(count 0)
set(files_read 0)
foreach(layer IN LISTS DM_LAYERS)
  foreach(folder IN LISTS DM_LAYER_${layer}_FOLDERS)
    file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
      math(EXPR files_read "${files_read} + 1")
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
        get_filename_component(target_folder "${header}" DIRECTORY)
        if(target_folder STREQUAL "" OR target_folder IN_LIST DM_LAYER_${layer}_ALLOWED)
          continue()
        endif()
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(REPLACE ";" " " allowed "${DM_LAYER_${layer}_ALLOWED}")
        message("${shown}: #include \"${header}\" points up or out of ${layer} (its files may include: ${allowed})")
        math(EXPR count "${count} + 1")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(count GREATER 0)
  message(FATAL_ERROR "${count} include(s) against the layers")
endif()
message("layers: ${files_read} files, every include points down")
