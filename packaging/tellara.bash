# bash completion for tellara: its options and words, file names after
# --import and after the format of --export, and folders after --sync.
_tellara() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local words
  if ((COMP_CWORD == 1)); then
    words='--dates --export --import --query --sync --help -h --version CHECK'
  else
    case ${COMP_WORDS[1]}:$COMP_CWORD in
      --export:2) words='vcard csv' ;;
      --export:3 | --import:2)
        compopt -o filenames 2>/dev/null || :
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return 0
        ;;
      --import:3) words='--dry-run' ;;
      --sync:2)
        compopt -o dirnames 2>/dev/null || :
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return 0
        ;;
      *) words='' ;;
    esac
  fi
  mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
}
complete -F _tellara tellara
