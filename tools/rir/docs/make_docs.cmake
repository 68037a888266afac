# Writes rir's man page (through help2man) and its bash and zsh completions from what the built
# binary itself says in its help, so that they never drift from its commands and options.
# Run with -DRIR=<binary> -DOUT=<folder> -DHELP2MAN=<help2man>.
execute_process(COMMAND ${RIR} help OUTPUT_VARIABLE top RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "rir help failed")
endif()
string(REGEX MATCH "Subcommands:\n(.*)\n\n" section "${top}")
string(REGEX MATCHALL "\n  [a-z]+ " lines "\n${CMAKE_MATCH_1}")
set(commands "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" name)
  list(APPEND commands ${name})
endforeach()

set(manual "[COMMANDS]\n")
set(bash_cases "")
set(zsh_cases "")
foreach(command IN LISTS commands)
  execute_process(COMMAND ${RIR} help ${command} OUTPUT_VARIABLE help)
  string(REPLACE "\\" "\\\\" escaped "${help}")
  string(APPEND manual ".SS ${command}\n.nf\n${escaped}.fi\n")
  string(REGEX MATCHALL "\n  +(-[a-zA-Z],)?--[a-z-]+" found "${help}")
  set(options "")
  foreach(option IN LISTS found)
    string(REGEX REPLACE "^\n +" "" option "${option}")
    string(REPLACE "," ";" names "${option}")
    list(APPEND options ${names})
  endforeach()
  list(JOIN options " " words)
  string(APPEND bash_cases "    ${command}) opts=\"${words}\" ;;\n")
  string(APPEND zsh_cases "    ${command}) opts=(${words}) ;;\n")
endforeach()
list(JOIN commands " " command_words)

file(WRITE ${OUT}/commands.h2m "${manual}")
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --name=inspect,\ search,\ build,\ convert,\ render\ and\ burn\ annotation\ files
          --include=${OUT}/commands.h2m --output=${OUT}/rir.1 ${RIR}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man failed")
endif()

file(WRITE ${OUT}/rir.bash "# bash completion for rir, made from its help.
_rir() {
  local cur=\${COMP_WORDS[COMP_CWORD]} opts
  if [ \"\$COMP_CWORD\" -eq 1 ]; then
    COMPREPLY=(\$(compgen -W \"${command_words} --help --version\" -- \"\$cur\"))
    return
  fi
  case \${COMP_WORDS[1]} in
${bash_cases}    *) opts=\"\" ;;
  esac
  if [[ \$cur == -* ]]; then
    COMPREPLY=(\$(compgen -W \"\$opts\" -- \"\$cur\"))
  else
    COMPREPLY=(\$(compgen -f -- \"\$cur\"))
  fi
}
complete -o filenames -F _rir rir
")

file(WRITE ${OUT}/_rir "#compdef rir
# zsh completion for rir, made from its help.
local -a opts
if (( CURRENT == 2 )); then
  compadd -- ${command_words} --help --version
  return
fi
case \$words[2] in
${zsh_cases}esac
if [[ \$PREFIX == -* ]]; then
  compadd -- \$opts
else
  _files
fi
")
