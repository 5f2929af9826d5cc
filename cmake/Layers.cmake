# The core's layers. dm_layer(NAME FOLDERS folder... LINKS target...) makes the library NAME of
# the *.cpp files of its folders (an interface library while they hold none), with the source
# root as its include path, linked to LINKS. Layers are declared lowest first, and LINKS names
# only layers declared before, so every link points down. The folders a layer's files may
# include are its own and those of every layer it reaches through LINKS; dm_layers_written()
# writes that table for the include check (cmake/CheckLayers.cmake).

set_property(GLOBAL PROPERTY DM_LAYERS "")

function(dm_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "FOLDERS;LINKS")
  set(globs)
  foreach(folder IN LISTS L_FOLDERS)
    list(APPEND globs ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${L_LINKS})
  dm_layer_entry(${name} "${L_FOLDERS}" "${L_LINKS}")
endfunction()

# The forms are one library (dm_gui) but keep layers of their own: dm_form_layer(NAME FOLDERS
# folder... ABOVE layer...) enters NAME in the table for the include check only, reaching the
# layers it stands on as a library's links would.
function(dm_form_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "FOLDERS;ABOVE")
  dm_layer_entry(${name} "${L_FOLDERS}" "${L_ABOVE}")
endfunction()

# The table entry of a layer: its folders and the folders its files may include.
function(dm_layer_entry name folders links)
  get_property(layers GLOBAL PROPERTY DM_LAYERS)
  set(allowed ${folders})
  foreach(link IN LISTS links)
    if(link IN_LIST layers)
      get_property(below GLOBAL PROPERTY DM_LAYER_${link}_ALLOWED)
      list(APPEND allowed ${below})
    elseif(link MATCHES "^dm_")
      message(FATAL_ERROR "${name} links ${link}, which is not a layer below it")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL APPEND PROPERTY DM_LAYERS ${name})
  set_property(GLOBAL PROPERTY DM_LAYER_${name}_FOLDERS "${folders}")
  set_property(GLOBAL PROPERTY DM_LAYER_${name}_ALLOWED "${allowed}")
endfunction()

# Writes the layer table to ${CMAKE_BINARY_DIR}/layers.cmake.
function(dm_layers_written)
  get_property(layers GLOBAL PROPERTY DM_LAYERS)
  set(text "# Written by cmake/Layers.cmake: the core's layers, lowest first.\nset(DM_LAYERS \"${layers}\")\n")
  foreach(layer IN LISTS layers)
    get_property(folders GLOBAL PROPERTY DM_LAYER_${layer}_FOLDERS)
    get_property(allowed GLOBAL PROPERTY DM_LAYER_${layer}_ALLOWED)
    string(APPEND text "set(DM_LAYER_${layer}_FOLDERS \"${folders}\")\n")
    string(APPEND text "set(DM_LAYER_${layer}_ALLOWED \"${allowed}\")\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.cmake "${text}")
endfunction()
