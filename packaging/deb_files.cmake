# Run by CPack on the installed files before it makes the Debian package:
# Debian wants the manual page and the changelog compressed (gzip -9n, so
# that the same files always give the same package), and the copyright file
# in its machine-readable form in place of COPYRIGHT.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
set(doc "${usr}/share/doc/tellara")
file(REMOVE "${doc}/COPYRIGHT")
file(COPY_FILE "${CPACK_TELLARA_PACKAGING_DIR}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_TELLARA_PACKAGING_DIR}/changelog" "${doc}/changelog")
foreach(file "${usr}/share/man/man1/tellara.1" "${doc}/changelog")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
# CPack strips the program, but leaves the compilers' notes in it.
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${usr}/bin/tellara"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "strip ${usr}/bin/tellara failed")
endif()
