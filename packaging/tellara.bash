# bash completion for tellara: its options and words, and file names after
# --import and after the format of --export.
_tellara() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local words
  if ((COMP_CWORD == 1)); then
    words='--dates --export --import --query --help -h --version CHECK'
  else
    case ${COMP_WORDS[1]}:$COMP_CWORD in
      --export:2) words='vcard csv' ;;
      --export:3 | --import:2)
        compopt -o filenames 2>/dev/null || :
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return 0
        ;;
      --import:3) words='--dry-run' ;;
      *) words='' ;;
    esac
  fi
  mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
}
complete -F _tellara tellara
